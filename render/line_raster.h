#pragma once
// Draws coloured world-space line segments into a picture of several views
// of the scene (top, front, right, perspective), framed on given bounds.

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

// The frame pictures show: a cube around the bounds with a margin, so that the
// views stay put and share one scale while the meshes move.
Bounds pictureFrame(const Bounds& bounds);

// Top looks down the Y axis (X right, Z up the picture), front along +Z
// (X right, Y up), right along -X (Z right, Y up); the perspective view looks
// down at the scene from the front left.
enum class ViewKind { Top, Front, Right, Perspective };

// Where the perspective view looks from: degrees around the Y axis and down
// from the horizon, and a zoom factor (2 shows the scene twice as large).
struct Orbit {
  double heading = 35.0;
  double pitch = 25.0;
  double zoom = 1.0;
};

struct ViewLayout {
  std::vector<ViewKind> views;  // row by row
  int columns = 3;
  int panelWidth = 400;
  int panelHeight = 400;
  Orbit orbit{};

  // Top, front and perspective side by side.
  static ViewLayout threePanels(int panelSize);
  // Top and perspective above front and right.
  static ViewLayout grid(int panelSize);
};

// One picture with a panel per view, each framing `frame` (empty bounds
// frame the unit cube), lines clipped at the panel edges.
Image renderViews(const std::vector<LineSegment>& lines, const Bounds& frame, const ViewLayout& layout);

// Draws one line in pixel coordinates, clipped to the picture.
void drawLine(Image& image, double x0, double y0, double x1, double y1, Color color);

}  // namespace flexhost
