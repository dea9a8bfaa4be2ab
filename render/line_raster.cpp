/*
 * Renders world-space line segments into one picture made of several panels that all view the same
 * framed bounds. renderViews lays panels out row by row. For each panel it builds a Camera with
 * makeCamera, draws the axis marker and then every segment through drawSegment, marks the panel's
 * top and left edges, and pastes it in. drawSegment projects through the camera and cuts
 * perspective segments at the near plane. drawLine then clips in pixel space with clipEdge before
 * stepping along the line.
 */
#include "render/line_raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace flexhost {
namespace {

constexpr Color kBackground{48, 48, 48};
constexpr Color kBorder{96, 96, 96};
constexpr double kMargin = 0.9;  // share of the panel the framed bounds fill
constexpr double kFieldOfView = 40.0 * std::numbers::pi / 180.0;

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec3 normalised(const Vec3& v) {
  const double length = std::sqrt(dot(v, v));
  // A zero vector, such as the cross product of Y with a forward lying along Y, comes back
  // unchanged instead of being divided by zero.
  return length == 0.0 ? v : Vec3{v[0] / length, v[1] / length, v[2] / length};
}

// A camera for one panel: world to view space (right, up, depth), then to pixels.
struct Camera {
  Vec3 right{}, up{}, forward{}, eye{};
  bool perspective = false;
  double scale = 1.0;  // pixels per unit (orthographic) or focal length in pixels
  double centreX = 0.0, centreY = 0.0;
  double nearDepth = 0.0;

  Vec3 toView(const Vec3& p) const {
    const Vec3 d = sub(p, eye);
    return {dot(d, right), dot(d, up), dot(d, forward)};
  }
  void toPixel(const Vec3& v, double& x, double& y) const {
    // Pixel rows grow downward, hence the minus. Perspective example: view point (2, 1, 10), scale
    // 500 and centre (200, 200) gives pixel (300, 150).
    const double divide = perspective ? v[2] : 1.0;
    x = centreX + scale * v[0] / divide;
    y = centreY - scale * v[1] / divide;
  }
};

Camera makeCamera(ViewKind kind, const Orbit& orbit, const Bounds& frame, int width, int height) {
  const Vec3 centre{(frame.min[0] + frame.max[0]) / 2, (frame.min[1] + frame.max[1]) / 2,
                    (frame.min[2] + frame.max[2]) / 2};
  const Vec3 extent = sub(frame.max, frame.min);
  Camera camera;
  camera.centreX = width / 2.0;
  camera.centreY = height / 2.0;
  // With a 400 x 400 panel, the framed bounds get 360 pixels.
  const double pixels = std::min(width, height) * kMargin;

  switch (kind) {
    case ViewKind::Top: camera.right = {1, 0, 0}; camera.up = {0, 0, 1}; camera.forward = {0, -1, 0}; break;
    case ViewKind::Front: camera.right = {1, 0, 0}; camera.up = {0, 1, 0}; camera.forward = {0, 0, 1}; break;
    case ViewKind::Right: camera.right = {0, 0, 1}; camera.up = {0, 1, 0}; camera.forward = {-1, 0, 0}; break;
    case ViewKind::Perspective: {
      const double heading = orbit.heading * std::numbers::pi / 180.0;
      const double pitch = orbit.pitch * std::numbers::pi / 180.0;
      // A unit vector: heading 0 and pitch 0 look along +Z, and a positive pitch tilts the view
      // down toward -Y.
      camera.forward = {std::sin(heading) * std::cos(pitch), -std::sin(pitch), std::cos(heading) * std::cos(pitch)};
      camera.right = normalised(cross({0, 1, 0}, camera.forward));
      // Forward is unit length and right is normalised and perpendicular to it, so up is unit
      // length too and the three form an orthonormal basis.
      camera.up = cross(camera.forward, camera.right);
      // Far enough for the bounding sphere to fit the field of view.
      double radius = std::sqrt(dot(extent, extent)) / 2;
      if (radius == 0.0) radius = 1.0;
      // At this distance the bounding sphere just fills the field of view: radius 1 gives 1 / sin
      // 20° ≈ 2.92, or 1.46 at zoom 2. A zoom of zero or less counts as 1.
      const double distance = radius / std::sin(kFieldOfView / 2) / (orbit.zoom > 0.0 ? orbit.zoom : 1.0);
      camera.eye = {centre[0] - camera.forward[0] * distance, centre[1] - camera.forward[1] * distance,
                    centre[2] - camera.forward[2] * distance};
      camera.perspective = true;
      // Focal length in pixels that maps the half-angle to half the framed pixels: 180 / tan 20° ≈
      // 495 for 360 pixels.
      camera.scale = (pixels / 2) / std::tan(kFieldOfView / 2);
      // The near plane sits at a thousandth of the eye distance, so depths stay positive before
      // the perspective divide.
      camera.nearDepth = distance * 1e-3;
      return camera;
    }
  }
  // Orthographic: the eye at the centre, scaled so the bounds' projection fits.
  camera.eye = centre;
  const double across = std::fabs(dot(extent, camera.right));
  const double upward = std::fabs(dot(extent, camera.up));
  const double largest = std::max(across, upward);
  // The bounds' span along the view's across and up axes sets the scale. Top view with extent (2,
  // 4, 8) gives across 2 and up 8, so scale = 360 / 8 = 45. A zero span falls back to one unit per
  // framed width.
  camera.scale = largest > 0.0 ? pixels / largest : pixels;
  return camera;
}

void drawSegment(Image& image, const Camera& camera, const LineSegment& line) {
  Vec3 a = camera.toView(line.a);
  Vec3 b = camera.toView(line.b);
  if (camera.perspective) {
    // Cut the segment at the near plane so nothing behind the eye is projected.
    const double near = camera.nearDepth;
    if (a[2] < near && b[2] < near) return;
    if (a[2] < near || b[2] < near) {
      // Only one endpoint lies in front here, so the depths differ and t is finite. With depths -1
      // and 3 and near 0.01, t = 1.01 / 4 ≈ 0.25, and the point found replaces the endpoint
      // behind.
      const double t = (near - a[2]) / (b[2] - a[2]);
      const Vec3 cut{a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, near};
      (a[2] < near ? a : b) = cut;
    }
  }
  double x0, y0, x1, y1;
  camera.toPixel(a, x0, y0);
  camera.toPixel(b, x1, y1);
  drawLine(image, x0, y0, x1, y1, line.color);
}

// Short axis lines in a corner so each panel shows its orientation.
void drawAxisMarker(Image& image, const Camera& camera) {
  // The marker is 6% of the panel's smaller side, set 1.5 lengths in from the bottom-left corner.
  // An axis along the view depth shrinks to a dot.
  const double length = std::min(image.width, image.height) * 0.06;
  const double x = length * 1.5;
  const double y = image.height - length * 1.5;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const Color colors[3] = {{220, 60, 60}, {60, 200, 60}, {80, 110, 240}};
  for (int i = 0; i < 3; ++i) {
    const double dx = dot(axes[i], camera.right);
    const double dy = dot(axes[i], camera.up);
    drawLine(image, x, y, x + dx * length, y - dy * length, colors[i]);
  }
}

// Liang-Barsky: narrows [t0, t1] to the part where p * t <= q holds.
bool clipEdge(double p, double q, double& t0, double& t1) {
  // A zero p means the line runs parallel to this edge: it is kept whole when inside (q >= 0) and
  // rejected otherwise.
  if (p == 0.0) return q >= 0.0;
  const double t = q / p;
  // Negative p enters the half-plane and can only raise t0. Positive p leaves it and can only
  // lower t1. An empty window rejects the line.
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

// Default bounds start inverted at ±1e300, so the first point sets both min and max.
void Bounds::add(const Vec3& p) {
  for (int i = 0; i < 3; ++i) {
    min[i] = std::min(min[i], p[i]);
    max[i] = std::max(max[i], p[i]);
  }
}

void Bounds::add(const Bounds& other) {
  // Adding an empty bounds' inverted corners would widen the result to ±1e300.
  if (other.empty()) return;
  add(other.min);
  add(other.max);
}

Bounds pictureFrame(const Bounds& bounds) {
  if (bounds.empty()) return bounds;
  double size = 0.0;
  for (std::size_t k = 0; k < 3; ++k) size = std::max(size, bounds.max[k] - bounds.min[k]);
  // The cube side is 1.2 times the largest extent, about the centre. Extents 10 x 2 x 4 from the
  // origin give x -1..11, y -5..7, z -4..8.
  const double half = 0.5 * size * 1.2;
  Bounds cube;
  for (std::size_t k = 0; k < 3; ++k) {
    const double centre = 0.5 * (bounds.min[k] + bounds.max[k]);
    cube.min[k] = centre - half;
    cube.max[k] = centre + half;
  }
  return cube;
}

Bounds boundsOf(const std::vector<LineSegment>& lines) {
  Bounds bounds;
  for (const LineSegment& line : lines) {
    bounds.add(line.a);
    bounds.add(line.b);
  }
  return bounds;
}

ViewLayout ViewLayout::threePanels(int panelSize) {
  return {{ViewKind::Top, ViewKind::Front, ViewKind::Perspective}, 3, panelSize, panelSize};
}

ViewLayout ViewLayout::grid(int panelSize) {
  return {{ViewKind::Top, ViewKind::Perspective, ViewKind::Front, ViewKind::Right}, 2, panelSize, panelSize};
}

void drawLine(Image& image, double x0, double y0, double x1, double y1, Color color) {
  // Infinite or NaN endpoints are dropped whole, since the clipping arithmetic cannot narrow them.
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  // Clip to the pixel centres' rectangle before converting to integers.
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  double t0 = 0.0;
  double t1 = 1.0;
  const double right = image.width - 1;
  const double bottom = image.height - 1;
  // The four tests keep 0 <= x <= width - 1 and 0 <= y <= height - 1, each written as p * t <= q
  // over t in [0, 1].
  if (!clipEdge(-dx, x0, t0, t1) || !clipEdge(dx, right - x0, t0, t1) || !clipEdge(-dy, y0, t0, t1) ||
      !clipEdge(dy, bottom - y0, t0, t1)) {
    return;
  }
  const double ax = x0 + dx * t0, ay = y0 + dy * t0;
  const double bx = x0 + dx * t1, by = y0 + dy * t1;
  // With the larger span rounded up, samples fall at most one pixel apart. From (0, 0) to (10.2,
  // 3) that is 11 steps and 12 samples.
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

Image renderViews(const std::vector<LineSegment>& lines, const Bounds& frame, const ViewLayout& layout) {
  Bounds framed = frame;
  // Empty bounds frame the unit cube around the origin.
  if (framed.empty()) {
    framed.add(Vec3{-0.5, -0.5, -0.5});
    framed.add(Vec3{0.5, 0.5, 0.5});
  }
  const int columns = std::max(layout.columns, 1);
  const int count = static_cast<int>(layout.views.size());
  // Rows are rounded up: 4 views in 2 columns make 2 rows. At least one row is kept even with no
  // views.
  const int rows = std::max((count + columns - 1) / columns, 1);
  // The picture starts in the border colour, so cells with no panel stay that colour.
  Image picture(columns * layout.panelWidth, rows * layout.panelHeight, kBorder);
  for (int v = 0; v < count; ++v) {
    Image panel(layout.panelWidth, layout.panelHeight, kBackground);
    const Camera camera = makeCamera(layout.views[static_cast<std::size_t>(v)], layout.orbit, framed, panel.width, panel.height);
    // The marker goes first, so the scene's lines draw over it.
    drawAxisMarker(panel, camera);
    for (const LineSegment& line : lines) drawSegment(panel, camera, line);
    // A one-pixel frame separates the panels.
    panel.fillRect(0, 0, panel.width, 1, kBorder);
    // Each panel marks only its own top row and left column. Together with the neighbouring
    // panel's marks, this gives one-pixel separators.
    panel.fillRect(0, 0, 1, panel.height, kBorder);
    // View v goes to column v % columns and row v / columns: with 2 columns, view 3 lands at
    // column 1, row 1.
    picture.paste(panel, (v % columns) * layout.panelWidth, (v / columns) * layout.panelHeight);
  }
  return picture;
}

}  // namespace flexhost
