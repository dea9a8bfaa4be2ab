#pragma once
// An RGB picture that the raster and panel services draw into: rows from the
// top, three bytes a pixel. Every primitive clips to the picture, so callers
// pass coordinates as the module gave them.

#include <cstdint>
#include <vector>

#include "simhost/theme.h"

namespace simhost {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const Rect&) const = default;
};

class PixelBuffer {
 public:
  PixelBuffer() = default;
  PixelBuffer(int width, int height, Rgb fill);

  int width() const { return width_; }
  int height() const { return height_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Outside the picture: black.
  Rgb at(int x, int y) const;
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  // Keeps the top-left content; new area in fill.
  void resize(int width, int height, Rgb fill);

  // --- primitives, all clipped ---
  void set(int x, int y, Rgb c);
  void fill(Rect r, Rgb c);
  void fillAll(Rgb c) { fill({0, 0, width_, height_}, c); }
  // Every pixel from (x1, y1) to (x2, y2), both ends included.
  void line(int x1, int y1, int x2, int y2, Rgb c);
  // One-pixel outline of r.
  void outline(Rect r, Rgb c);
  // Etched border. indent 0: a 2-pixel groove; indent > 0: sunken by indent
  // pixels (shaded top and left); indent < 0: raised. h == 0: an etched
  // horizontal line (shaded row at y, lit row at y + 1).
  void etchedBorder(int indent, int x, int y, int w, int h);
  // Copies w x h from (sx, sy) of source to (dx, dy) here; clipped on both sides.
  void blit(const PixelBuffer& source, int sx, int sy, int dx, int dy, int w, int h);
  // Blends c over (x, y) with coverage 0-255 (anti-aliased text).
  void blend(int x, int y, Rgb c, int coverage);

  // Pixels of colour c inside r (whole picture when r is empty); for tests.
  int count(Rgb c, Rect r = {}) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace simhost
