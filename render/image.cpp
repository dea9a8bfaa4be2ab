/*
 * Keeps pixels as packed RGB bytes, three per pixel in row-major order, and clips its writes. set
 * drops points outside, fillRect clamps its rectangle to the picture, and paste copies only the
 * overlapping run of each row. at does no bounds check, so callers must pass a point inside.
 */
#include "render/image.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace flexhost {
namespace {

std::uint8_t unitToByte(double v) {
  if (!(v > 0.0)) return 0;  // also NaN
  if (v >= 1.0) return 255;
  // Rounds to the nearest byte: 0.5 gives lround(127.5) = 128.
  return static_cast<std::uint8_t>(std::lround(v * 255.0));
}

}  // namespace

Color colorFromUnit(double r, double g, double b) { return {unitToByte(r), unitToByte(g), unitToByte(b)}; }

Image::Image(int w, int h, Color fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 3) {
  // Every pixel starts as fill, written through fillRect.
  fillRect(0, 0, w, h, fill);
}

Color Image::at(int x, int y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
  return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

void Image::set(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
  pixels[i] = c.r;
  pixels[i + 1] = c.g;
  pixels[i + 2] = c.b;
}

void Image::fillRect(int x0, int y0, int x1, int y1, Color c) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width);
  y1 = std::min(y1, height);
  // Rows written directly: a live window fills its views at every frame.
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x0) * 3];
    for (int x = x0; x < x1; ++x, p += 3) {
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
}

void Image::paste(const Image& panel, int x, int y) {
  // The clipped part of each row is one copy.
  const int from = std::max(0, -x);
  // from and to are the panel columns that land inside this image. x = -3 with a 5-wide panel on a
  // 10-wide image gives from 3 and to 5.
  const int to = std::min(panel.width, width - x);
  if (from >= to) return;
  // Rows are clipped the same way: those above the top or below the bottom are skipped.
  for (int py = std::max(0, -y); py < panel.height && y + py < height; ++py) {
    const std::uint8_t* source = &panel.pixels[(static_cast<std::size_t>(py) * panel.width + from) * 3];
    std::uint8_t* target = &pixels[(static_cast<std::size_t>(y + py) * width + x + from) * 3];
    std::copy(source, source + static_cast<std::size_t>(to - from) * 3, target);
  }
}

}  // namespace flexhost
