/*
 * Holds the fixed colour sets of the four button styles and hands one out by index. The index is
 * clamped, so any int picks an entry.
 */
#include "panel/controls/button_style.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "lwsdk/lw_raster.h"

namespace {

// Entries are in style order 0 to 3. Each normal gradient is lighter at the top than the bottom,
// and each pressed one is darker at the top. caption is a host palette index, not an Rgb.
constexpr std::array<ButtonStyle, kButtonStyleCount> kStyles = {{
    {
        .normal = {.top = {184, 184, 196}, .bottom = {140, 140, 152}, .glyph = {0, 0, 0}, .caption = LWP_NORMAL},
        .pressed = {.top = {112, 112, 124}, .bottom = {122, 122, 140}, .glyph = {207, 207, 255}, .caption = LWP_PRESSED},
    },
    {
        .normal = {.top = {196, 196, 180}, .bottom = {152, 152, 136}, .glyph = {0, 0, 0}, .caption = LWP_NORMAL},
        .pressed = {.top = {104, 104, 88}, .bottom = {128, 128, 112}, .glyph = {255, 255, 191}, .caption = LWP_FILL},
    },
    {
        .normal = {.top = {182, 193, 182}, .bottom = {138, 149, 138}, .glyph = {0, 0, 0}, .caption = LWP_NORMAL},
        .pressed = {.top = {92, 104, 92}, .bottom = {116, 128, 116}, .glyph = {207, 255, 207}, .caption = LWP_PRESSED},
    },
    {
        .normal = {.top = {180, 196, 196}, .bottom = {136, 152, 152}, .glyph = {0, 0, 0}, .caption = LWP_NORMAL},
        .pressed = {.top = {88, 104, 104}, .bottom = {112, 128, 128}, .glyph = {191, 255, 255}, .caption = LWP_PRESSED3},
    },
}};

}  // namespace

const ButtonStyle& buttonStyle(int style) {
  // For example, style -2 gives style 0 and style 9 gives style 3.
  return kStyles[static_cast<std::size_t>(std::clamp(style, 0, kButtonStyleCount - 1))];
}
