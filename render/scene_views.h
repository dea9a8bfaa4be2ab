#pragma once
// The four views of a scene a LightWave user knows: Top and Perspective above
// Front and Right, filling the area given, each with its name in a corner, a
// ground grid with its spacing written, the world axes, and the scene framed
// with a margin. `flexhost run` pictures and the `flexhost view` window draw
// the same layout.

#include <array>
#include <string>
#include <vector>

#include "render/image.h"
#include "render/line_raster.h"

namespace flexhost {

// Top looks down the Y axis (X right, Z up the picture), front along +Z
// (X right, Y up), right along -X (Z right, Y up); the perspective view looks
// down at the scene from the front left.
enum class ViewKind { Top, Front, Right, Perspective };

const char* viewName(ViewKind kind);

// Where the perspective view looks from: degrees around the Y axis and down
// from the horizon, and a zoom factor (2 shows the scene twice as large).
struct Orbit {
  double heading = 35.0;
  double pitch = 25.0;
  double zoom = 1.0;
};

struct ViewPlace {
  ViewKind kind = ViewKind::Top;
  int x = 0, y = 0, w = 0, h = 0;  // in the picture
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// The two rows of two views splitting a width x height area with nothing
// left over: Top, Perspective, then Front, Right.
std::array<ViewPlace, 4> fourViews(int width, int height);

// An item without a shape of its own (a null, a light, a camera): a small
// cross of fixed size on screen.
struct ItemMark {
  Vec3 position{};
  Color color{};
};

// What the views show at one moment.
struct SceneDrawing {
  std::vector<LineSegment> lines;  // meshes and what the spline objects drew, in world space
  std::vector<ItemMark> marks;
  std::string caption;  // the frame and time, top right; empty for none
};

// Where the views look: `bounds` (every mesh, spline and anchor of the
// scene) inside each view with a margin, kept while the scene plays so the
// views stay put. Empty bounds frame the unit cube around the origin.
struct ViewFrame {
  Bounds bounds;
  Orbit orbit;
};

// World units per pixel of the three flat views, which share one scale so
// that a length reads the same in each and the grid is one grid.
double flatWorldPerPixel(const Bounds& bounds, int width, int height);

// The grid spacing for a scale: 1, 2 or 5 times a power of ten, lines at
// least kGridPixels apart.
inline constexpr double kGridPixels = 24.0;
double gridSpacing(double worldPerPixel);
// "Grid: 500 mm", "Grid: 2 m", "Grid: 10 km": the spacing as the views write it.
std::string gridText(double spacing);

// "Frame 24   1.000 s".
std::string frameCaption(int frame, double seconds);

// The four views of the drawing in a width x height picture.
Image renderSceneViews(const SceneDrawing& drawing, const ViewFrame& frame, int width, int height);

}  // namespace flexhost
