#include "render/line_raster.h"

#include <algorithm>
#include <cmath>

namespace flexhost {
namespace {

// Liang-Barsky: narrows [t0, t1] to the part where p * t <= q holds.
bool clipEdge(double p, double q, double& t0, double& t1) {
  if (p == 0.0) return q >= 0.0;
  const double t = q / p;
  if (p < 0.0) {
    if (t > t1) return false;
    t0 = std::max(t0, t);
  } else {
    if (t < t0) return false;
    t1 = std::min(t1, t);
  }
  return true;
}

}  // namespace

void Bounds::add(const Vec3& p) {
  for (int i = 0; i < 3; ++i) {
    min[i] = std::min(min[i], p[i]);
    max[i] = std::max(max[i], p[i]);
  }
}

void Bounds::add(const Bounds& other) {
  if (other.empty()) return;
  add(other.min);
  add(other.max);
}

Bounds boundsOf(const std::vector<LineSegment>& lines) {
  Bounds bounds;
  for (const LineSegment& line : lines) {
    bounds.add(line.a);
    bounds.add(line.b);
  }
  return bounds;
}

void drawLine(Image& image, double x0, double y0, double x1, double y1, Color color) {
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  // Clip to the pixel centres' rectangle before converting to integers.
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  double t0 = 0.0;
  double t1 = 1.0;
  const double right = image.width - 1;
  const double bottom = image.height - 1;
  if (!clipEdge(-dx, x0, t0, t1) || !clipEdge(dx, right - x0, t0, t1) || !clipEdge(-dy, y0, t0, t1) ||
      !clipEdge(dy, bottom - y0, t0, t1)) {
    return;
  }
  const double ax = x0 + dx * t0, ay = y0 + dy * t0;
  const double bx = x0 + dx * t1, by = y0 + dy * t1;
  const int steps = static_cast<int>(std::ceil(std::max(std::fabs(bx - ax), std::fabs(by - ay))));
  if (steps == 0) {
    image.set(static_cast<int>(std::lround(ax)), static_cast<int>(std::lround(ay)), color);
    return;
  }
  for (int i = 0; i <= steps; ++i) {
    const double s = static_cast<double>(i) / steps;
    image.set(static_cast<int>(std::lround(ax + (bx - ax) * s)), static_cast<int>(std::lround(ay + (by - ay) * s)),
              color);
  }
}

}  // namespace flexhost
