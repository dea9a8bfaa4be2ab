#include "simhost/control_paint.h"

#include <algorithm>
#include <cstdio>

#include "simhost/host_control.h"
#include "simhost/host_font.h"

namespace simhost {

void paintFieldBox(PixelBuffer& target, Rect r, bool ghosted, bool focused) {
  target.fill(r, hostColor(ghosted ? HostColor::GhostField : HostColor::Field));
  target.outline(r, hostColor(focused ? HostColor::Selection : HostColor::FieldFrame));
}

void paintButton(PixelBuffer& target, Rect r, const std::u32string& caption, bool pressed, bool ghosted) {
  target.fill(r, hostColor(pressed ? HostColor::ButtonPressed : HostColor::Button));
  target.outline(r, hostColor(HostColor::FieldFrame));
  // A ghosted pressed face is as dark as the ghost text: its caption goes light to stay legible.
  const Rgb text = hostColor(ghosted ? (pressed ? HostColor::GhostField : HostColor::GhostText)
                                     : pressed ? HostColor::SelectionText : HostColor::Label);
  paintText(target, caption, text, r, 0);
}

void paintText(PixelBuffer& target, const std::u32string& text, Rgb color, Rect r, int align) {
  if (r.empty() || text.empty()) return;
  const HostFont& font = HostFont::instance();
  const int w = font.width(text);
  int x = r.x + 4;
  if (align == 0) x = r.x + (r.w - w) / 2;
  if (align > 0) x = r.x + r.w - w - 4;
  const int y = r.y + (std::min(r.h, kRowHeight) - kTextHeight) / 2;
  // Text never spills out of its rectangle: drawn into a copy of the area, then copied back.
  PixelBuffer area(r.w, r.h, {});
  area.blit(target, r.x, r.y, 0, 0, r.w, r.h);
  font.draw(area, text, color, x - r.x, y - r.y);
  target.blit(area, 0, 0, r.x, r.y, r.w, r.h);
}

std::u32string formatNumber(double value, bool integral) {
  char buf[64];
  if (integral)
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
  else
    std::snprintf(buf, sizeof buf, "%.6g", value);
  return ascii(buf);
}

std::u32string ascii(const std::string& text) { return std::u32string(text.begin(), text.end()); }

}  // namespace simhost
