#pragma once
// PixelRect: a rectangle by its edges, right and bottom exclusive, as the
// controls keep their hit areas and hand areas to a canvas.

#include <cstdlib>

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  // Edges given in either order describe the same area.
  int x() const { return left < right ? left : right; }
  int y() const { return top < bottom ? top : bottom; }
  int width() const { return std::abs(right - left); }
  int height() const { return std::abs(bottom - top); }
  bool contains(int px, int py) const { return px >= x() && px < x() + width() && py >= y() && py < y() + height(); }
};
