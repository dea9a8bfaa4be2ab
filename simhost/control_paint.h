#pragma once
// Drawing pieces the host controls share: fields, button faces, centred texts.

#include <string>

#include "simhost/pixel_buffer.h"

namespace simhost {

// A field: filled, framed (in the selection colour when focused).
void paintFieldBox(PixelBuffer& target, Rect r, bool ghosted, bool focused = false);
// A button face with a centred caption (UTF-32), pressed or not.
void paintButton(PixelBuffer& target, Rect r, const std::u32string& caption, bool pressed, bool ghosted);
// Text inside r, vertically centred in the first row; align -1 left, 0 centre, 1 right. Clipped to r.
void paintText(PixelBuffer& target, const std::u32string& text, Rgb color, Rect r, int align = -1);
// Host number formatting: integers as they are, reals with up to six significant digits.
std::u32string formatNumber(double value, bool integral);
std::u32string ascii(const std::string& text);

}  // namespace simhost
