#include "render/scene_views.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "render/image_text.h"
#include "simhost/host_font.h"

namespace flexhost {
namespace {

constexpr Color kBackground{48, 48, 48};
constexpr Color kBorder{96, 96, 96};
constexpr Color kGrid{66, 66, 66};
constexpr Color kText{216, 216, 216};
constexpr Color kDimText{150, 150, 150};
constexpr Color kAxisColors[3] = {{200, 70, 70}, {70, 180, 70}, {80, 110, 230}};
constexpr Color kAxisLineColors[3] = {{120, 60, 60}, {60, 110, 60}, {60, 76, 140}};  // through the origin, under the scene
constexpr double kMargin = 0.08;  // share of each view's width and height left free on either side
constexpr double kFieldOfView = 40.0 * std::numbers::pi / 180.0;  // across the view's height
constexpr int kMarkPixels = 8;  // half the size of an item's cross: beyond an anchor's circle
constexpr int kInset = 6;       // texts from the view's edges
constexpr int kMaxGridLines = 80;  // each way in the perspective view

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec3 normalised(const Vec3& v) {
  const double length = std::sqrt(dot(v, v));
  return length == 0.0 ? v : Vec3{v[0] / length, v[1] / length, v[2] / length};
}

Bounds framedBounds(const Bounds& bounds) {
  if (!bounds.empty()) return bounds;
  Bounds unit;
  unit.add(Vec3{-0.5, -0.5, -0.5});
  unit.add(Vec3{0.5, 0.5, 0.5});
  return unit;
}

Vec3 centreOf(const Bounds& b) {
  return {(b.min[0] + b.max[0]) / 2, (b.min[1] + b.max[1]) / 2, (b.min[2] + b.max[2]) / 2};
}

// The world axes a flat view shows across and up it.
struct FlatAxes {
  int across, up;
};
FlatAxes flatAxes(ViewKind kind) {
  switch (kind) {
    case ViewKind::Top: return {0, 2};
    case ViewKind::Front: return {0, 1};
    case ViewKind::Right: return {2, 1};
    case ViewKind::Perspective: break;
  }
  return {0, 1};
}

// A camera for one view: world to view space (right, up, depth), then to pixels.
struct Camera {
  Vec3 right{}, up{}, forward{}, eye{};
  bool perspective = false;
  double scale = 1.0;  // pixels per unit (flat) or focal length in pixels
  double centreX = 0.0, centreY = 0.0;
  double nearDepth = 0.0;

  Vec3 toView(const Vec3& p) const {
    const Vec3 d = sub(p, eye);
    return {dot(d, right), dot(d, up), dot(d, forward)};
  }
  void toPixel(const Vec3& v, double& x, double& y) const {
    const double divide = perspective ? v[2] : 1.0;
    x = centreX + scale * v[0] / divide;
    y = centreY - scale * v[1] / divide;
  }
  // False for a point behind the eye.
  bool project(const Vec3& p, double& x, double& y) const {
    const Vec3 v = toView(p);
    if (perspective && v[2] < nearDepth) return false;
    toPixel(v, x, y);
    return true;
  }
};

Camera flatCamera(ViewKind kind, const Bounds& bounds, double worldPerPixel, int width, int height) {
  static const Vec3 unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const FlatAxes axes = flatAxes(kind);
  Camera camera;
  camera.right = unit[axes.across];
  camera.up = unit[axes.up];
  camera.forward = cross(camera.right, camera.up);  // the scene's axes are left-handed
  camera.eye = centreOf(bounds);
  camera.scale = 1.0 / worldPerPixel;
  camera.centreX = width / 2.0;
  camera.centreY = height / 2.0;
  return camera;
}

// Far enough back that every corner of the bounds lies inside the margin.
Camera perspectiveCamera(const Orbit& orbit, const Bounds& bounds, int width, int height) {
  const double heading = orbit.heading * std::numbers::pi / 180.0;
  const double pitch = orbit.pitch * std::numbers::pi / 180.0;
  Camera camera;
  camera.forward = {std::sin(heading) * std::cos(pitch), -std::sin(pitch), std::cos(heading) * std::cos(pitch)};
  camera.right = normalised(cross({0, 1, 0}, camera.forward));
  camera.up = cross(camera.forward, camera.right);
  camera.perspective = true;
  camera.scale = (height / 2.0) / std::tan(kFieldOfView / 2);
  camera.centreX = width / 2.0;
  camera.centreY = height / 2.0;

  const Vec3 centre = centreOf(bounds);
  const double halfWidth = std::max(width / 2.0 * (1 - 2 * kMargin), 1.0);
  const double halfHeight = std::max(height / 2.0 * (1 - 2 * kMargin), 1.0);
  double distance = 0.0, deepest = 0.0;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p{corner & 1 ? bounds.max[0] : bounds.min[0], corner & 2 ? bounds.max[1] : bounds.min[1],
                 corner & 4 ? bounds.max[2] : bounds.min[2]};
    const Vec3 d = sub(p, centre);
    const double x = dot(d, camera.right), y = dot(d, camera.up), z = dot(d, camera.forward);
    // A corner at depth distance + z shows at scale * x / (distance + z) from the middle.
    distance = std::max({distance, camera.scale * std::fabs(x) / halfWidth - z, camera.scale * std::fabs(y) / halfHeight - z});
    deepest = std::max(deepest, -z);
  }
  if (distance <= deepest) distance = deepest * 1.1 + 1e-9;  // a flat scene seen edge on
  if (distance <= 0.0) distance = 1.0;
  distance /= orbit.zoom > 0.0 ? orbit.zoom : 1.0;
  camera.eye = {centre[0] - camera.forward[0] * distance, centre[1] - camera.forward[1] * distance,
                centre[2] - camera.forward[2] * distance};
  camera.nearDepth = distance * 1e-3;
  return camera;
}

void drawSegment(Image& image, const Camera& camera, const Vec3& from, const Vec3& to, Color color) {
  Vec3 a = camera.toView(from);
  Vec3 b = camera.toView(to);
  if (camera.perspective) {
    // Cut the segment at the near plane so nothing behind the eye is projected.
    const double near = camera.nearDepth;
    if (a[2] < near && b[2] < near) return;
    if (a[2] < near || b[2] < near) {
      const double t = (near - a[2]) / (b[2] - a[2]);
      const Vec3 cut{a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, near};
      (a[2] < near ? a : b) = cut;
    }
  }
  double x0, y0, x1, y1;
  camera.toPixel(a, x0, y0);
  camera.toPixel(b, x1, y1);
  drawLine(image, x0, y0, x1, y1, color);
}

// A flat view's grid covers the whole view; the lines through the origin are
// the two world axes lying in the view.
void drawFlatGrid(Image& image, const Camera& camera, ViewKind kind, double spacing) {
  const FlatAxes axes = flatAxes(kind);
  const double halfAcross = image.width / 2.0 / camera.scale, halfUp = image.height / 2.0 / camera.scale;
  const double across = camera.eye[static_cast<std::size_t>(axes.across)];
  const double up = camera.eye[static_cast<std::size_t>(axes.up)];
  const auto line = [&](double value, bool vertical, Color color) {
    if (vertical) {
      const double x = camera.centreX + (value - across) * camera.scale;
      drawLine(image, x, 0, x, image.height - 1, color);
    } else {
      const double y = camera.centreY - (value - up) * camera.scale;
      drawLine(image, 0, y, image.width - 1, y, color);
    }
  };
  for (int pass = 0; pass < 2; ++pass) {
    const bool vertical = pass == 0;
    const double middle = vertical ? across : up;
    const double half = vertical ? halfAcross : halfUp;
    const auto first = static_cast<long long>(std::ceil((middle - half) / spacing));
    const auto last = static_cast<long long>(std::floor((middle + half) / spacing));
    for (long long k = first; k <= last; ++k)
      if (k != 0) line(static_cast<double>(k) * spacing, vertical, kGrid);
  }
  // The vertical line through the origin runs along the view's up axis, the horizontal one along its across axis.
  line(0.0, true, kAxisLineColors[axes.up]);
  line(0.0, false, kAxisLineColors[axes.across]);
}

// The perspective view's grid lies on the ground (Y = 0) under the scene and a
// little around it; the world axes run across it and up from the origin.
double drawGroundGrid(Image& image, const Camera& camera, const Bounds& bounds, double spacing) {
  const double size = std::max({bounds.max[0] - bounds.min[0], bounds.max[2] - bounds.min[2], spacing});
  const double pad = size * 0.25;
  double from[2] = {std::min(bounds.min[0], 0.0) - pad, std::min(bounds.min[2], 0.0) - pad};
  double to[2] = {std::max(bounds.max[0], 0.0) + pad, std::max(bounds.max[2], 0.0) + pad};
  while ((to[0] - from[0]) / spacing > kMaxGridLines || (to[1] - from[1]) / spacing > kMaxGridLines) spacing *= 2;
  for (int k = 0; k < 2; ++k) {
    from[k] = std::floor(from[k] / spacing) * spacing;
    to[k] = std::ceil(to[k] / spacing) * spacing;
  }
  for (double x = from[0]; x <= to[0] + spacing / 2; x += spacing) {
    if (std::fabs(x) < spacing / 2) continue;
    drawSegment(image, camera, {x, 0, from[1]}, {x, 0, to[1]}, kGrid);
  }
  for (double z = from[1]; z <= to[1] + spacing / 2; z += spacing) {
    if (std::fabs(z) < spacing / 2) continue;
    drawSegment(image, camera, {from[0], 0, z}, {to[0], 0, z}, kGrid);
  }
  drawSegment(image, camera, {from[0], 0, 0}, {to[0], 0, 0}, kAxisLineColors[0]);
  drawSegment(image, camera, {0, 0, from[1]}, {0, 0, to[1]}, kAxisLineColors[2]);
  drawSegment(image, camera, {0, 0, 0}, {0, std::max(bounds.max[1], spacing), 0}, kAxisLineColors[1]);
  return spacing;
}

// Short axis lines in a corner, each with its letter, so each view shows its orientation.
void drawAxisMarker(Image& image, const Camera& camera) {
  const double length = 22.0;
  const double x = image.width - kInset - 14 - length;
  const double y = image.height - kInset - 14 - length / 2;
  static const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  static const char* letters[3] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    const double dx = dot(axes[i], camera.right);
    const double dy = dot(axes[i], camera.up);
    if (std::hypot(dx, dy) < 0.2) continue;  // seen end on
    drawLine(image, x, y, x + dx * length, y - dy * length, kAxisColors[i]);
    drawImageText(image, letters[i], kAxisColors[i], static_cast<int>(std::lround(x + dx * (length + 7) - 3)),
                  static_cast<int>(std::lround(y - dy * (length + 7) - 7)));
  }
}

void drawMark(Image& image, const Camera& camera, const ItemMark& mark) {
  double x, y;
  if (!camera.project(mark.position, x, y)) return;
  drawLine(image, x - kMarkPixels, y, x + kMarkPixels, y, mark.color);
  drawLine(image, x, y - kMarkPixels, x, y + kMarkPixels, mark.color);
}

Image renderView(const SceneDrawing& drawing, ViewKind kind, const ViewFrame& frame, const Bounds& bounds,
                 double worldPerPixel, int width, int height) {
  Image view(width, height, kBackground);
  const bool flat = kind != ViewKind::Perspective;
  const Camera camera = flat ? flatCamera(kind, bounds, worldPerPixel, width, height)
                             : perspectiveCamera(frame.orbit, bounds, width, height);
  double spacing = gridSpacing(worldPerPixel);
  if (flat) {
    drawFlatGrid(view, camera, kind, spacing);
  } else {
    spacing = drawGroundGrid(view, camera, bounds, spacing);
  }
  for (const LineSegment& line : drawing.lines) drawSegment(view, camera, line.a, line.b, line.color);
  for (const ItemMark& mark : drawing.marks) drawMark(view, camera, mark);
  drawImageText(view, viewName(kind), kText, kInset, kInset - 2);
  drawImageText(view, gridText(spacing), kDimText, kInset, height - kInset - simhost::kTextHeight);
  drawAxisMarker(view, camera);
  return view;
}

}  // namespace

const char* viewName(ViewKind kind) {
  switch (kind) {
    case ViewKind::Top: return "Top";
    case ViewKind::Front: return "Front";
    case ViewKind::Right: return "Right";
    case ViewKind::Perspective: return "Perspective";
  }
  return "";
}

std::array<ViewPlace, 4> fourViews(int width, int height) {
  const int left = width / 2, top = height / 2;
  return {{{ViewKind::Top, 0, 0, left, top},
           {ViewKind::Perspective, left, 0, width - left, top},
           {ViewKind::Front, 0, top, left, height - top},
           {ViewKind::Right, left, top, width - left, height - top}}};
}

double flatWorldPerPixel(const Bounds& given, int width, int height) {
  const Bounds bounds = framedBounds(given);
  const std::array<ViewPlace, 4> places = fourViews(width, height);
  double worldPerPixel = 0.0;
  for (const ViewPlace& place : places) {
    if (place.kind == ViewKind::Perspective) continue;
    const FlatAxes axes = flatAxes(place.kind);
    const double across = bounds.max[static_cast<std::size_t>(axes.across)] - bounds.min[static_cast<std::size_t>(axes.across)];
    const double up = bounds.max[static_cast<std::size_t>(axes.up)] - bounds.min[static_cast<std::size_t>(axes.up)];
    const double pixelsAcross = std::max(place.w * (1 - 2 * kMargin), 1.0);
    const double pixelsUp = std::max(place.h * (1 - 2 * kMargin), 1.0);
    worldPerPixel = std::max({worldPerPixel, across / pixelsAcross, up / pixelsUp});
  }
  // A single point: a unit across the smaller view.
  if (worldPerPixel <= 0.0) worldPerPixel = 1.0 / std::max(std::min(width, height) / 2.0, 1.0);
  return worldPerPixel;
}

double gridSpacing(double worldPerPixel) {
  const double least = kGridPixels * worldPerPixel;
  if (!(least > 0.0) || !std::isfinite(least)) return 1.0;
  double power = std::pow(10.0, std::floor(std::log10(least)));
  for (;; power *= 10.0) {
    for (const double step : {1.0, 2.0, 5.0})
      if (step * power >= least * (1 - 1e-9)) return step * power;
  }
}

std::string gridText(double spacing) {
  struct Unit {
    double size;
    const char* name;
  };
  static const Unit units[] = {{1000.0, "km"}, {1.0, "m"}, {0.01, "cm"}, {0.001, "mm"}, {1e-6, "um"}};
  const Unit* unit = &units[std::size(units) - 1];
  for (const Unit& u : units) {
    if (spacing >= u.size * (1 - 1e-9)) {
      unit = &u;
      break;
    }
  }
  // 1, 2 or 5 times a power of ten, written with as few digits as it needs.
  char number[32];
  std::snprintf(number, sizeof number, "%.6g", spacing / unit->size);
  return std::string("Grid: ") + number + " " + unit->name;
}

std::string frameCaption(int frame, double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "Frame %d   %.3f s", frame, seconds);
  return text;
}

Image renderSceneViews(const SceneDrawing& drawing, const ViewFrame& frame, int width, int height) {
  Image picture(std::max(width, 1), std::max(height, 1), kBorder);
  const Bounds bounds = framedBounds(frame.bounds);
  const double worldPerPixel = flatWorldPerPixel(bounds, picture.width, picture.height);
  for (const ViewPlace& place : fourViews(picture.width, picture.height)) {
    if (place.w <= 1 || place.h <= 1) continue;
    // A one-pixel line of the border colour on each view's left and top separates the views.
    const int left = place.x > 0 ? 1 : 0, top = place.y > 0 ? 1 : 0;
    picture.paste(renderView(drawing, place.kind, frame, bounds, worldPerPixel, place.w - left, place.h - top),
                  place.x + left, place.y + top);
  }
  if (!drawing.caption.empty()) {
    drawImageText(picture, drawing.caption, kText, picture.width - kInset - imageTextWidth(drawing.caption),
                  kInset - 2);
  }
  return picture;
}

}  // namespace flexhost
