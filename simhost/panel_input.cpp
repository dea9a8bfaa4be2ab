#include "simhost/panel_input.h"

#include <vector>

#include "lwsdk/lw_panel.h"
#include "simhost/code_page.h"
#include "simhost/host.h"
#include "simhost/panel.h"
#include "simhost/panel_service.h"
#include "simhost/window_system.h"

namespace simhost {

namespace {

int buttonBits(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return LWMOUSE_LEFT;
    case MouseButton::Middle: return LWMOUSE_MIDDLE;
    case MouseButton::Right: return LWMOUSE_LEFT | LWMOUSE_MIDDLE;
  }
  return LWMOUSE_LEFT;
}

void scriptProblem(const std::string& what) {
  if (Host* h = Host::current()) h->log("script", what);
}

WindowSystem& windows() { return Host::current()->windowSystem(); }

// The pointer in the panel's coordinates.
ScreenPoint local(const Panel& p) {
  const ScreenPoint s = windows().pointer();
  return {s.x - p.position().x, s.y - p.position().y};
}

// Gives up the text focus of a panel, committing what was typed.
void dropFocus(Panel& p) {
  if (HostControl* f = p.focused) {
    p.focused = nullptr;
    f->focus(false);
  }
}

// The shown host control under a panel point, last added first (it is drawn on top).
HostControl* controlAt(const Panel& p, int x, int y) {
  const auto& controls = p.controls();
  for (auto it = controls.rbegin(); it != controls.rend(); ++it)
    if (!(*it)->hidden() && (*it)->bounds().contains(x, y)) return it->get();
  return nullptr;
}

Rect centreOf(Rect r) { return {r.x + r.w / 2, r.y + r.h / 2, 1, 1}; }

}  // namespace

PanelInput& PanelInput::add(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

void PanelInput::clear() {
  steps_.clear();
  next_ = 0;
}

bool PanelInput::step() {
  if (next_ >= steps_.size()) return false;
  // Taken off the queue first: the step may run a dialog that consumes the steps after it.
  Step s = std::move(steps_[next_++]);
  if (next_ == steps_.size()) clear();
  if (!Host::current()) return true;
  PanelCallScope scope(service_);
  s(service_);
  return true;
}

void PanelInput::runNext(PanelInput& more) {
  steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(next_), std::make_move_iterator(more.steps_.begin()),
                std::make_move_iterator(more.steps_.end()));
  more.steps_.clear();
}

void PanelInput::run() {
  while (step()) {
  }
}

// --- the pointer ---

namespace {

// The panel a pointer event goes to: the one that took the press while a
// button is held (null once it closed), else the topmost.
Panel* pointerPanel(PanelService& s) {
  if (!s.input().held()) return s.topmost();
  Panel* p = s.find(static_cast<LWPanelID>(s.input().pressedPanel()));
  return p && p->isOpen() ? p : nullptr;
}

// Sends the pointer's motion to the panel under input.
void deliverMove(PanelService& s, int held) {
  Panel* p = pointerPanel(s);
  if (!p) return;
  const ScreenPoint at = local(*p);
  const int flags = held ? held | LWMOUSE_DOWN | p->qualifiers() : p->qualifiers();
  if (p->captured)
    p->captured->dragTo(at.x, at.y, flags);
  else if (!p->menu && !s.input().swallowing())  // a press the host took keeps its moves too
    p->callMouse(LWPAN_MOUSEMOVE, flags, at.x, at.y);
}

}  // namespace

PanelInput& PanelInput::moveTo(int x, int y) {
  return add([x, y](PanelService& s) {
    Panel* p = pointerPanel(s);
    const ScreenPoint origin = p ? p->position() : ScreenPoint{};
    windows().movePointer({origin.x + x, origin.y + y});
    deliverMove(s, s.input().held_);
  });
}

PanelInput& PanelInput::moveBy(int dx, int dy) {
  return add([dx, dy](PanelService& s) {
    const ScreenPoint at = windows().pointer();
    windows().movePointer({at.x + dx, at.y + dy});
    deliverMove(s, s.input().held_);
  });
}

PanelInput& PanelInput::press(MouseButton button, int qualifiers) {
  return add([button, qualifiers](PanelService& s) {
    Panel* p = s.topmost();
    if (!p) return scriptProblem("press with no panel open");
    const LWPanelID id = p->id();
    s.input().held_ = buttonBits(button);
    s.input().pressedPanel_ = id;
    p->setQualifiers(qualifiers);
    const ScreenPoint at = local(*p);
    const int flags = buttonBits(button) | LWMOUSE_DOWN | qualifiers;
    s.input().swallowRelease_ = true;  // until the press reaches the module or a control
    if (HostControl* menu = p->menu) return menu->menuPress(at.x, at.y);  // a press anywhere closes a menu
    for (int b = 0; b < 2; ++b)
      if (p->hostButton(b).contains(at.x, at.y)) {
        p->setClosedBy(b == 0 ? "OK" : "Cancel");
        return s.close(*p);
      }
    HostControl* c = controlAt(*p, at.x, at.y);
    if (c != p->focused) dropFocus(*p);
    if (!s.find(id)) return;
    if (c) {
      // The host runs its own controls; a ghosted one takes the click and does nothing.
      if (c->ghosted()) return;
      s.input().swallowRelease_ = false;
      p->captured = c;
      return c->press(at.x, at.y, flags);
    }
    s.input().swallowRelease_ = false;
    p->callMouse(LWPAN_MOUSEBUTTON, flags, at.x, at.y);
  });
}

PanelInput& PanelInput::release(MouseButton button, int qualifiers) {
  return add([button, qualifiers](PanelService& s) {
    Panel* p = pointerPanel(s);
    const bool swallow = s.input().swallowRelease_;
    s.input().held_ = 0;
    s.input().pressedPanel_ = nullptr;
    s.input().swallowRelease_ = false;
    if (!p || swallow) return;
    p->setQualifiers(qualifiers);
    const ScreenPoint at = local(*p);
    const int flags = buttonBits(button) | qualifiers;
    if (HostControl* c = p->captured) {
      p->captured = nullptr;
      return c->release(at.x, at.y, flags);
    }
    p->callMouse(LWPAN_MOUSEBUTTON, flags, at.x, at.y);
  });
}

PanelInput& PanelInput::click(int x, int y, MouseButton button, int qualifiers) {
  moveTo(x, y);
  press(button, qualifiers);
  return release(button, qualifiers);
}

PanelInput& PanelInput::drag(int x1, int y1, int x2, int y2, int steps, MouseButton button, int qualifiers) {
  moveTo(x1, y1);
  press(button, qualifiers);
  steps = std::max(steps, 1);
  int doneX = 0, doneY = 0;
  for (int i = 1; i <= steps; ++i) {
    const int toX = (x2 - x1) * i / steps, toY = (y2 - y1) * i / steps;
    moveBy(toX - doneX, toY - doneY);
    doneX = toX;
    doneY = toY;
  }
  return release(button, qualifiers);
}

// --- keys ---

namespace {

// A key that reached the panel itself (no focused field took it). Enter and
// Esc close a panel opened without LWPANF_PASSALLKEYS, as the host does;
// the module's key callbacks do not see them then.
void deliverKey(PanelService& s, Panel& p, int code) {
  const int key = code & 0xFFFF;  // higher bits may carry qualifiers
  if (!(p.openFlags() & LWPANF_PASSALLKEYS) && (lwIsEnterKey(key) || key == LWKEY_ESC)) {
    p.setClosedBy(key == LWKEY_ESC ? "Esc" : "Enter");
    return s.close(p);
  }
  const LWPanelID id = p.id();
  p.callKey(LWPAN_KEY, static_cast<LWDualKey>(key));
  if (s.find(id)) p.callKey(LWPAN_KEYUP, static_cast<LWDualKey>(key));
}

}  // namespace

PanelInput& PanelInput::key(int code, int qualifiers) {
  return add([code, qualifiers](PanelService& s) {
    Panel* p = s.topmost();
    if (!p) return scriptProblem("key with no panel open");
    p->setQualifiers(qualifiers);
    if (p->focused && p->focused->key(code)) return;
    deliverKey(s, *p, code);
  });
}

PanelInput& PanelInput::type(const std::string& text) {
  return add([text](PanelService& s) {
    Panel* p = s.topmost();
    if (!p) return scriptProblem("typing with no panel open");
    const std::string bytes = utf8ToHostText(text);
    if (p->focused) return p->focused->typeText(bytes);
    const LWPanelID id = p->id();
    for (char c : bytes) {
      if (!s.find(id)) return;
      deliverKey(s, *p, static_cast<unsigned char>(c));
    }
  });
}

// --- host controls by label ---

namespace {

// The control of the panel under input, or null with a logged script problem.
HostControl* named(PanelService& s, const std::string& label) {
  Panel* p = s.topmost();
  HostControl* c = p ? p->control(label) : nullptr;
  if (!c) scriptProblem("no host control \"" + label + "\" on " + (p ? "\"" + p->title() + "\"" : std::string("any open panel")));
  return c;
}

}  // namespace

PanelInput& PanelInput::clickControl(const std::string& label, int qualifiers) {
  // Resolved when the step runs: the control may belong to a dialog not yet open.
  return add([label, qualifiers](PanelService& s) {
    HostControl* c = named(s, label);
    if (!c) return;
    const Rect at = centreOf(c->field());
    PanelInput more(s);
    s.input().runNext(more.click(at.x, at.y, MouseButton::Left, qualifiers));
  });
}

PanelInput& PanelInput::choose(const std::string& label, int entry) {
  return add([label, entry](PanelService& s) {
    HostControl* c = named(s, label);
    if (!c) return;
    PanelInput more(s);
    if (c->opensMenu()) {
      // Open the menu first; its rows exist only then.
      const Rect f = centreOf(c->field());
      more.click(f.x, f.y).add([label, entry](PanelService& s2) {
        HostControl* menu = named(s2, label);
        if (!menu) return;
        const Rect r = menu->menuRect().empty() ? Rect{} : menu->entryRect(entry);
        PanelInput pick(s2);
        if (r.empty() || !menu->menuRect().contains(r.x, r.y)) {
          scriptProblem("\"" + label + "\" has no entry " + std::to_string(entry));
          pick.click(-1, -1);  // a press off the menu closes it
        } else {
          pick.click(r.x + r.w / 2, r.y + r.h / 2);
        }
        s2.input().runNext(pick);
      });
    } else {
      const Rect r = c->entryRect(entry);
      if (r.empty()) return scriptProblem("\"" + label + "\" shows no entry " + std::to_string(entry));
      more.click(r.x + r.w / 2, r.y + r.h / 2);
    }
    s.input().runNext(more);
  });
}

PanelInput& PanelInput::enter(const std::string& label, const std::string& text, int component) {
  return add([label, text, component](PanelService& s) {
    HostControl* c = named(s, label);
    if (!c) return;
    if (!c->takesText()) return scriptProblem("\"" + label + "\" takes no typing");
    const Rect r = c->typingRect(component);
    PanelInput more(s);
    s.input().runNext(more.click(r.x + r.w / 2, r.y + r.h / 2).type(text).key(LWKEY_ENTER));
  });
}

PanelInput& PanelInput::clickWhere(Locator locate, const std::string& what, MouseButton button, int qualifiers) {
  return add([locate = std::move(locate), what, button, qualifiers](PanelService& s) {
    Panel* p = s.topmost();
    if (!p) return scriptProblem("click on " + what + " with no panel open");
    const std::optional<std::pair<int, int>> at = locate(*p);
    if (!at) return scriptProblem("no " + what + " on \"" + p->title() + "\"");
    PanelInput more(s);
    s.input().runNext(more.click(at->first, at->second, button, qualifiers));
  });
}

// --- context menus ---

void MenuAnswer::operator()(PanelService&) const { scriptProblem("menu answer with no menu shown"); }

PanelInput& PanelInput::chooseMenuEntry(int entry) { return add(MenuAnswer{entry, {}}); }

PanelInput& PanelInput::chooseMenuEntry(const std::string& text) { return add(MenuAnswer{-1, text}); }

std::optional<MenuAnswer> PanelInput::takeMenuAnswer() {
  if (next_ >= steps_.size()) return std::nullopt;
  const MenuAnswer* answer = steps_[next_].target<MenuAnswer>();
  if (!answer) return std::nullopt;
  MenuAnswer taken = *answer;
  if (++next_ == steps_.size()) clear();
  return taken;
}

// --- other ---

PanelInput& PanelInput::wait(unsigned milliseconds) {
  return add([milliseconds](PanelService&) { windows().advance(milliseconds); });
}

PanelInput& PanelInput::closeWindow() {
  return add([](PanelService& s) {
    Panel* p = s.topmost();
    if (!p) return scriptProblem("close with no panel open");
    s.close(*p);
  });
}

PanelInput& PanelInput::moveWindow(int x, int y) {
  return add([x, y](PanelService& s) {
    Panel* p = s.topmost();
    if (!p) return scriptProblem("window move with no panel open");
    // The window system moves it; the module hears of it only by asking.
    int to[2] = {x, y};
    p->set(LWPAN_X, &to[0]);
    p->set(LWPAN_Y, &to[1]);
  });
}

PanelInput& PanelInput::then(std::function<void()> action) {
  return add([action = std::move(action)](PanelService&) { action(); });
}

}  // namespace simhost
