/*
 * Implements one host panel: it keeps its framebuffer sized to its shown controls and to any width
 * or height the module set, answers the module's get and set of panel attributes, and stacks new
 * host controls in a column. paint erases the framebuffer, repaints each control and the host's OK
 * and Cancel buttons, then calls the module's draw callback. Every call into the module runs
 * inside a ModuleCallScope and is skipped when no host is current. markOpen records the open flags
 * and, on close, drops capture, menu and focus.
 */
#include "simhost/panel.h"

#include <algorithm>

#include "lwsdk/lw_panel_attribute.h"
#include "simhost/control_paint.h"
#include "simhost/control_types.h"
#include "simhost/host.h"
#include "simhost/messages_service.h"
#include "simhost/panel_service.h"
#include "simhost/png_file.h"

namespace simhost {

namespace {
// Where addControl puts a control before the module moves it: below the last one.
constexpr int kFirstX = 8;
// Vertical gap between stacked controls, and also the top margin of the first one.
constexpr int kSpacing = 4;
// Upper bound in pixels on either side of the framebuffer, applied by fitToControls.
constexpr int kMaxPanelSide = 8192;
}  // namespace

Panel::Panel(PanelService& service, const char* title, void* panelFuncs)
    : service_(service), title_(title ? title : ""), panelFuncs_(panelFuncs) {
  // Starts as a 1×1 background frame, so width() and height() are at least 1 before any size or
  // control exists.
  frame_.resize(1, 1, hostColor(HostColor::Background));
}

Panel::~Panel() = default;

std::string Panel::title() const { return decodeCp932(title_.c_str()); }

// Every label is checked before any type name, so a label match on a later control wins over a
// type match on an earlier one.
HostControl* Panel::control(const std::string& labelOrType) const {
  for (const auto& c : controls_)
    if (c->label() == labelOrType) return c.get();
  for (const auto& c : controls_)
    if (c->typeName() == labelOrType) return c.get();
  return nullptr;
}

PixelBuffer Panel::picture() const {
  // Works on a copy, so an open menu is drawn over the picture without changing frame_.
  PixelBuffer p = frame_;
  if (menu) menu->paintMenu(p);
  return p;
}

bool Panel::writePng(const std::string& path, std::string* error) const { return simhost::writePng(picture(), path, error); }

// --- attributes ---

void Panel::get(int attribute, void* value) {
  // A null pointer is reported to the service as a fault and nothing is written.
  if (!value) return service_.fault("panel get with a null value pointer");
  switch (attribute) {
    case LWPAN_X: *static_cast<int*>(value) = position_.x; return;
    case LWPAN_Y: *static_cast<int*>(value) = position_.y; return;
    case LWPAN_W: *static_cast<int*>(value) = width(); return;
    case LWPAN_H: *static_cast<int*>(value) = height(); return;
    case LWPAN_DRAW: *static_cast<LWPanDrawFunc*>(value) = draw_; return;
    case LWPAN_ACTIVATE: *static_cast<LWPanHookFunc*>(value) = activate_; return;
    case LWPAN_OPEN: *static_cast<LWPanHookFunc*>(value) = openHook_; return;
    case LWPAN_CLOSE: *static_cast<LWPanHookFunc*>(value) = closeHook_; return;
    // Hands out the raw code page 932 bytes; the pointer stays valid only until the title is next
    // set.
    case LWPAN_TITLE: *static_cast<const char**>(value) = title_.c_str(); return;
    case LWPAN_USERDATA: *static_cast<void**>(value) = userData_; return;
    case LWPAN_PANFUN: *static_cast<void**>(value) = panelFuncs_; return;
    case LWPAN_KEY: *static_cast<LWPanKeyFunc*>(value) = key_; return;
    case LWPAN_KEYUP: *static_cast<LWPanKeyFunc*>(value) = keyUp_; return;
    case LWPAN_MOUSEBUTTON: *static_cast<LWPanMouseFunc*>(value) = mouseButton_; return;
    case LWPAN_MOUSEMOVE: *static_cast<LWPanMouseFunc*>(value) = mouseMove_; return;
    case LWPAN_HOSTDISPLAY: *static_cast<const HostDisplayInfo**>(value) = &display_; return;
    case LWPAN_QUALIFIERS: *static_cast<int*>(value) = qualifiers_; return;
    default: service_.fault("panel get of unknown attribute " + std::to_string(attribute));
  }
}

void Panel::set(int attribute, void* value) {
  if (!value) return service_.fault("panel set with a null value pointer");
  switch (attribute) {
    case LWPAN_X: position_.x = *static_cast<int*>(value); return;
    case LWPAN_Y: position_.y = *static_cast<int*>(value); return;
    case LWPAN_W:
    case LWPAN_H: {
      (attribute == LWPAN_W ? setWidth_ : setHeight_) = std::max(*static_cast<int*>(value), 1);
      const int w = width(), h = height();
      fitToControls();
      // A shown window that changes size is painted again, as the window system asks for.
      if (open_ && (w != width() || h != height())) paint(LWDM_RENDER);
      return;
    }
    case LWPAN_DRAW: draw_ = lwPanelPointer<LWPanDrawFunc>(value); return;
    case LWPAN_ACTIVATE: activate_ = lwPanelPointer<LWPanHookFunc>(value); return;
    case LWPAN_OPEN: openHook_ = lwPanelPointer<LWPanHookFunc>(value); return;
    case LWPAN_CLOSE: closeHook_ = lwPanelPointer<LWPanHookFunc>(value); return;
    case LWPAN_TITLE: {
      const char* t = lwPanelPointer<const char*>(value);
      title_ = t ? t : "";
      return;
    }
    // Unlike the other attributes, user data is the value pointer itself, not what it points to.
    case LWPAN_USERDATA: userData_ = value; return;
    case LWPAN_KEY: key_ = lwPanelPointer<LWPanKeyFunc>(value); return;
    case LWPAN_KEYUP: keyUp_ = lwPanelPointer<LWPanKeyFunc>(value); return;
    case LWPAN_MOUSEBUTTON: mouseButton_ = lwPanelPointer<LWPanMouseFunc>(value); return;
    case LWPAN_MOUSEMOVE: mouseMove_ = lwPanelPointer<LWPanMouseFunc>(value); return;
    case LWPAN_HOSTDISPLAY:
    case LWPAN_QUALIFIERS:
      return service_.fault("panel attribute " + std::to_string(attribute) + " is read only");
    default: service_.fault("panel set of unknown attribute " + std::to_string(attribute));
  }
}

HostControl* Panel::addControl(const char* typeName, const LWPanControlDesc* desc, const char* label) {
  if (!typeName) return nullptr;
  std::unique_ptr<HostControl> c = makeHostControl(*this, typeName, desc, label);
  if (!c) return nullptr;
  // Goes below the lowest existing control. For example, one control at y=4 with height 20 puts
  // the next at 4+20+4=28.
  int y = kSpacing;
  for (const auto& other : controls_) y = std::max(y, other->bounds().y + other->bounds().h + kSpacing);
  LWValue position{};
  position.type = LWT_INTEGER;
  position.intv.value = kFirstX;
  c->set(LWCTL_X, &position);
  position.intv.value = y;
  c->set(LWCTL_Y, &position);
  controls_.push_back(std::move(c));
  HostControl* added = controls_.back().get();
  // The control is owned by controls_ and registered only after it is stored, so the registered
  // pointer is the stored one.
  service_.registerControl(added);
  fitToControls();
  // A closed panel paints nothing now; the control appears at the next full paint.
  if (open_) added->paint(frame_);
  return added;
}

void Panel::fitToControls() {
  // Hidden controls add no extent, and a panel with none shown stays at least 1×1 unless the
  // module set a larger size.
  int w = 1, h = 1;
  for (const auto& c : controls_) {
    if (c->hidden()) continue;
    w = std::max(w, c->bounds().x + c->bounds().w);
    h = std::max(h, c->bounds().y + c->bounds().h);
  }
  if (setWidth_) w = std::max(w, *setWidth_);
  if (setHeight_) h = std::max(h, *setHeight_);
  // A window is never larger than this, whatever the module asks or where its controls stand.
  w = std::min(w, kMaxPanelSide);
  h = std::min(h, kMaxPanelSide);
  // Resizing only on a real change keeps the current pixels otherwise.
  if (w == frame_.width() && h == frame_.height()) return;
  frame_.resize(w, h, hostColor(HostColor::Background));
}

Rect Panel::hostButton(int which) const {
  if (!open_ || (openFlags_ & LWPANF_NOBUTTONS)) return {};
  // For a 400×300 panel, OK starts at x=220 and Cancel at x=310, both at y=273 and 80 wide.
  return {width() - (which == 0 ? 180 : 90), height() - 27, 80, kRowHeight};
}

void Panel::paint(int mode) {
  frame_.fillAll(hostColor(HostColor::Background));
  for (const auto& c : controls_) c->paint(frame_);
  if (!hostButton(0).empty()) {
    frame_.etchedBorder(0, 0, height() - 35, width(), 0);
    paintButton(frame_, hostButton(0), U"OK", false, false);
    paintButton(frame_, hostButton(1), U"Cancel", false, false);
  }
  // The draw callback runs last, so the module draws over the host's content.
  callDraw(mode);
}

void Panel::markOpen(bool open, int flags) {
  open_ = open;
  if (open) {
    openFlags_ = flags;
    // closedBy is cleared only on opening, so after a close it still reports what closed the
    // panel.
    closedBy_.clear();
  }
  if (!open) {
    captured = nullptr;
    menu = nullptr;
    // A focused control is told to abandon before focus is cleared.
    if (focused) focused->abandon();
    focused = nullptr;
  }
}

// --- callbacks into the module ---

void Panel::callDraw(int mode) {
  if (!draw_ || !Host::current()) return;
  ModuleCallScope call(service_, *Host::current());
  draw_(id(), userData_, mode);
}

void Panel::callHook(int attribute) {
  // Any attribute other than open or close selects the activate hook.
  LWPanHookFunc hook = attribute == LWPAN_OPEN ? openHook_ : attribute == LWPAN_CLOSE ? closeHook_ : activate_;
  if (!hook || !Host::current()) return;
  ModuleCallScope call(service_, *Host::current());
  hook(id(), userData_);
}

void Panel::callMouse(int attribute, int flags, int x, int y) {
  // Any attribute other than the button one selects the move callback.
  LWPanMouseFunc f = attribute == LWPAN_MOUSEBUTTON ? mouseButton_ : mouseMove_;
  if (!f || !Host::current()) return;
  ModuleCallScope call(service_, *Host::current());
  f(id(), userData_, flags, x, y);
}

void Panel::callKey(int attribute, LWDualKey key) {
  LWPanKeyFunc f = attribute == LWPAN_KEY ? key_ : keyUp_;
  if (!f || !Host::current()) return;
  ModuleCallScope call(service_, *Host::current());
  f(id(), userData_, key);
}

}  // namespace simhost
