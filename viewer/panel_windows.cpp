/*
 * Shows the simulated host's open panels as windows in the viewer and routes the real mouse and
 * keyboard to them. Each window is the panel's client area at its screen position, with a
 * fixed-height title bar above it and a close box at the bar's right end. draw paints in
 * openOrder, so later panels cover earlier ones, and at walks the same order backwards so the
 * front-most hit wins. Input is queued on the service's PanelInput and reaches the module when
 * run() is called, while title-bar drags are handled here through moving_ and the grab offset.
 */
#include "viewer/panel_windows.h"

#include <algorithm>
#include <cstdio>

#include "viewer/window_layout.h"
#include "viewer/window_paint.h"
#include "simhost/host.h"
#include "simhost/panel.h"

namespace flexhost {

namespace {
// Side of the square close box in pixels; the title label stops short of it.
constexpr int kCloseBox = 14;
}

simhost::Rect PanelWindows::titleBar(const simhost::Panel& panel) {
  const simhost::ScreenPoint p = panel.position();
  // The bar sits directly above the client area and is at least 80 pixels wide, so a narrow panel
  // still has room for its title and close box.
  return {p.x, p.y - WindowLayout::kTitleBarHeight, std::max(panel.width(), 80), WindowLayout::kTitleBarHeight};
}

simhost::Rect PanelWindows::closeBox(const simhost::Panel& panel) {
  const simhost::Rect bar = titleBar(panel);
  // Inset 3 pixels from the bar's right end and centred vertically; for a bar at x 100, 200 wide,
  // the box starts at 100 + 200 - 14 - 3 = 283.
  return {bar.x + bar.w - kCloseBox - 3, bar.y + (bar.h - kCloseBox) / 2, kCloseBox, kCloseBox};
}

void PanelWindows::arrange(int windowWidth, int windowHeight) {
  simhost::Panel* front = service_.topmost();
  // Each panel is checked once, the first time it is in front; after that, where the user or
  // module puts it is kept even if it drifts off-screen.
  if (!front || std::find(arranged_.begin(), arranged_.end(), front->id()) != arranged_.end()) return;
  arranged_.push_back(front->id());
  const simhost::Rect bar = titleBar(*front);
  // Visible means the bar lies inside the window and the client area ends above the status strip.
  const bool visible = bar.x >= 0 && bar.y >= 0 && bar.x + bar.w <= windowWidth &&
                       front->position().y + front->height() <= windowHeight - WindowLayout::kStatusHeight;
  if (visible) return;
  // As a window manager places a new window: the user sees it, and the module hears of the move only by asking.
  const simhost::ScreenPoint home = WindowLayout::panelHome(placed_++);
  service_.input().moveWindow(home.x, home.y);
  // Runs the queued move at once, so the panel is already in its new place at the next draw.
  service_.input().run();
}

void PanelWindows::draw(simhost::PixelBuffer& canvas) const {
  const simhost::Panel* front = service_.topmost();
  for (const simhost::Panel* panel : service_.openOrder()) {
    const simhost::Rect bar = titleBar(*panel);
    canvas.fill(bar, panel == front ? window_colors::kTitleBar : window_colors::kTitleBarBack);
    drawLabel(canvas, {bar.x, bar.y, bar.w - kCloseBox - 6, bar.h}, panel->title(), window_colors::kText);
    const simhost::Rect close = closeBox(*panel);
    canvas.outline(close, window_colors::kText);
    // Two diagonals inset by 3 pixels draw the cross.
    canvas.line(close.x + 3, close.y + 3, close.x + close.w - 4, close.y + close.h - 4, window_colors::kText);
    canvas.line(close.x + close.w - 4, close.y + 3, close.x + 3, close.y + close.h - 4, window_colors::kText);
    const simhost::PixelBuffer picture = panel->picture();
    const simhost::ScreenPoint p = panel->position();
    canvas.blit(picture, 0, 0, p.x, p.y, picture.width(), picture.height());
    // One border around bar and client together, one pixel outside them, as wide as the wider of
    // the two.
    canvas.outline({p.x - 1, bar.y - 1, std::max(picture.width(), bar.w) + 2, picture.height() + bar.h + 2},
                   window_colors::kEdge);
  }
}

simhost::Panel* PanelWindows::at(int x, int y) const {
  const auto& order = service_.openOrder();
  // Walks back to front, so the top-most of several overlapping panels is returned.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    simhost::Panel* panel = *it;
    const simhost::Rect bar = titleBar(*panel);
    const simhost::Rect client{panel->position().x, panel->position().y, panel->width(), panel->height()};
    if (bar.contains(x, y) || client.contains(x, y)) return panel;
  }
  return nullptr;
}

bool PanelWindows::capturing() const { return moving_ != nullptr || service_.input().held() != 0; }

bool PanelWindows::press(int x, int y, simhost::MouseButton button, int qualifiers, bool modal) {
  simhost::Panel* panel = at(x, y);
  if (!panel) return false;
  if (panel != service_.topmost()) {
    if (modal) return true;  // a blocking dialog keeps the input; the click is swallowed
    service_.raise(*panel);
    // Raising goes through the host and may close or remove the panel; then the click ends there.
    if (!service_.find(panel->id()) || !panel->isOpen()) return true;
  }
  if (titleBar(*panel).contains(x, y)) {
    // Only the left button acts on a title bar; any other button is swallowed.
    if (button != simhost::MouseButton::Left) return true;
    if (closeBox(*panel).contains(x, y)) {
      service_.input().closeWindow();
      return true;
    }
    // The grab offset keeps the same point of the bar under the pointer for the whole drag.
    moving_ = panel->id();
    grabX_ = x - panel->position().x;
    grabY_ = y - panel->position().y;
    return true;
  }
  simhost::PanelInput& input = service_.input();
  // Panel input takes points relative to the client area's top-left corner.
  input.moveTo(x - panel->position().x, y - panel->position().y);
  input.press(button, qualifiers);
  return true;
}

void PanelWindows::move(int x, int y) {
  if (moving_) {
    // The window moves only while the dragged panel still exists and is in front; otherwise motion
    // is ignored until the release.
    if (service_.find(moving_) && service_.topmost() == service_.find(moving_))
      service_.input().moveWindow(x - grabX_, y - grabY_);
    return;
  }
  const simhost::ScreenPoint at = simhost::Host::current()->windowSystem().pointer();
  // Relative to the host's pointer, which the module may have warped since the last move.
  const int dx = x - at.x, dy = y - at.y;
  // Zero motion queues nothing.
  if (dx == 0 && dy == 0) return;
  // Motion reaches the host only while a button is held or some panel is open.
  if (service_.input().held() || service_.topmost()) service_.input().moveBy(dx, dy);
}

void PanelWindows::release(simhost::MouseButton button, int qualifiers) {
  if (moving_) {
    // Ending a title-bar drag sends no release to the module, because the press was never sent
    // either.
    moving_ = nullptr;
    return;
  }
  if (service_.input().held()) service_.input().release(button, qualifiers);
}

void PanelWindows::key(int code, int qualifiers) {
  if (service_.topmost()) service_.input().key(code, qualifiers);
}

void PanelWindows::type(const std::string& utf8) {
  if (service_.topmost()) service_.input().type(utf8);
}

PanelWindows::PointerSync PanelWindows::syncPointer() {
  simhost::WindowSystem& windows = simhost::Host::current()->windowSystem();
  PointerSync sync;
  sync.shown = windows.pointerShown();
  const std::vector<simhost::ScreenPoint> warps = windows.warps();
  // Only whether warps happened matters: the host's current pointer is where the last one left it.
  if (!warps.empty()) sync.warpTo = windows.pointer();
  // Forgets the recorded warps, so the next sync reports only newer ones.
  windows.clearPointerCalls();
  return sync;
}

std::string PanelWindows::describe() const {
  std::string text;
  char line[512];
  for (const simhost::Panel* panel : service_.openOrder()) {
    const simhost::ScreenPoint p = panel->position();
    // snprintf cuts lines longer than the 512-byte buffer, so a very long title is truncated.
    std::snprintf(line, sizeof line, "panel \"%s\" %d %d %d %d\n", panel->title().c_str(), p.x, p.y, panel->width(),
                  panel->height());
    text += line;
    for (const auto& control : panel->controls()) {
      if (control->hidden()) continue;
      const simhost::Rect b = control->bounds();
      std::snprintf(line, sizeof line, "  control \"%s\" %s %d %d %d %d\n", control->label().c_str(),
                    control->typeName().c_str(), p.x + b.x, p.y + b.y, b.w, b.h);
      text += line;
    }
  }
  return text;
}

}  // namespace flexhost
