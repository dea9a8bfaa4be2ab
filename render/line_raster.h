#pragma once
// Coloured world-space line segments, their bounds, and drawing one line in
// pixel coordinates.

#include <vector>

#include "render/image.h"
#include "scene/vec3.h"

namespace flexhost {

struct LineSegment {
  Vec3 a{};
  Vec3 b{};
  Color color{};
};

struct Bounds {
  Vec3 min{1e300, 1e300, 1e300};
  Vec3 max{-1e300, -1e300, -1e300};

  bool empty() const { return min[0] > max[0]; }
  void add(const Vec3& p);
  void add(const Bounds& other);
};

Bounds boundsOf(const std::vector<LineSegment>& lines);

// Draws one line in pixel coordinates, clipped to the picture.
void drawLine(Image& image, double x0, double y0, double x1, double y1, Color color);

}  // namespace flexhost
