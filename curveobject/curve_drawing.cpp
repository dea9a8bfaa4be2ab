// The spline object in the views: an axis cross at the item, the curve of
// every segment, and for every anchor a marker with its three handles.

#include "curveobject/curve_drawing.h"

#include <numbers>

#include "curveobject/curve_object.h"
#include "curveobject/curve_panel.h"
#include "geometry/curve.h"
#include "host/host_generation.h"

namespace {

constexpr float kHighlighted[4] = {1.0f, 1.0f, 192.0f / 255.0f, 1.0f};
constexpr float kNormal[4] = {96.0f / 255.0f, 224.0f / 255.0f, 240.0f / 255.0f, 1.0f};

constexpr double kAxisCross = 0.15;
constexpr double kOneThird = 1.0 / 3.0;
constexpr double kMarkerRadius = 5.0;
constexpr double kHandleRadius = 2.0;
constexpr double kUpHandleLength = 20.0;
constexpr int kMarkerHalfCount = 6;
constexpr int kHandleHalfCount = 4;

double& coordinate(Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// What the marker size depends on, read once per view.
struct ViewShape {
  int type = 0;
  Vector3 position;
  double firstRowLength = 0.0;
  double thirdRowLength = 0.0;
};

// A view the module cannot ask "LW Viewport Info" about (a 7.0 host has none,
// a later one may withhold it) is drawn as the host's default view: one world
// unit per pixel, seen from the eye position the access record gives. A 7.0
// host names its views by LWVIEW_ code, which still tells flat from perspective.
ViewShape defaultViewShape(const LWCustomObjAccess& access) {
  ViewShape shape;
  shape.type = LVVIEWT_PERSPECTIVE;
  if (hostGeneration() < LWGEN_7_5) {
    switch (access.view) {
      case LWVIEW_ZY:
        shape.type = LVVIEWT_RIGHT;
        break;
      case LWVIEW_XZ:
        shape.type = LVVIEWT_TOP;
        break;
      case LWVIEW_XY:
        shape.type = LVVIEWT_BACK;
        break;
      case LWVIEW_LIGHT:
        shape.type = LVVIEWT_LIGHT;
        break;
      case LWVIEW_CAMERA:
        shape.type = LVVIEWT_CAMERA;
        break;
      case LWVIEW_SCHEMA:
        shape.type = LVVIEWT_SCHEMATIC;
        break;
      default:
        break;
    }
  }
  shape.position = {access.viewPos[0], access.viewPos[1], access.viewPos[2]};
  shape.firstRowLength = 1.0;
  shape.thirdRowLength = 1.0;
  return shape;
}

ViewShape viewShape(const LWViewportInfo* info, const LWCustomObjAccess& access) {
  if (info == nullptr || info->type == nullptr || info->pos == nullptr || info->xfrm == nullptr) {
    return defaultViewShape(access);
  }
  const int view = access.view;
  ViewShape shape;
  shape.type = info->type(view);
  LWDVector pos = {0.0, 0.0, 0.0};
  info->pos(view, pos);
  shape.position = {pos[0], pos[1], pos[2]};
  double m[9] = {};
  info->xfrm(view, m);
  shape.firstRowLength = length(Vector3{m[0], m[1], m[2]});
  shape.thirdRowLength = length(Vector3{m[6], m[7], m[8]});
  return shape;
}

// World units per pixel at a point: constant in flat views, growing with the
// distance in views with perspective, 0 in any other view.
double markerSize(const ViewShape& view, const Vector3& at) {
  if (view.type >= LVVIEWT_TOP && view.type <= LVVIEWT_LEFT) {
    return view.firstRowLength;
  }
  if (view.type >= LVVIEWT_PERSPECTIVE && view.type <= LVVIEWT_CAMERA) {
    return view.thirdRowLength * length(at - view.position);
  }
  return 0.0;
}

void drawHandle(const LWCustomObjAccess& access, const Vector3& from, const Vector3& to, double s) {
  drawLine(access, from, to, LWCSYS_WORLD);
  for (int k = 0; k < 3; ++k) {
    drawCircle(access, to, kHandleRadius * s, k, kHandleHalfCount, LWCSYS_WORLD);
  }
}

}  // namespace

void drawLine(const LWCustomObjAccess& access, const Vector3& a, const Vector3& b, int csys) {
  double from[3] = {a.x, a.y, a.z};  // the host's line takes non-const arrays
  double to[3] = {b.x, b.y, b.z};
  access.line(access.dispData, from, to, csys);
}

void drawCircle(const LWCustomObjAccess& access, const Vector3& m, double r, int k, int n, int csys) {
  if (n < 1) {
    return;
  }
  const int u = (k + 1) % 3;
  const int v = (k + 2) % 3;
  Vector3 previous = m;
  const double centreU = coordinate(previous, u);
  const double centreV = coordinate(previous, v);
  coordinate(previous, v) = centreV + r;
  const double step = std::numbers::pi / n;
  // Counted sides: an accumulated angle could fall just short of 2 pi and add one.
  for (int side = 1; side <= 2 * n; ++side) {
    const double a = side * step;
    Vector3 next = m;
    coordinate(next, u) = centreU + r * std::sin(a);
    coordinate(next, v) = centreV + r * std::cos(a);
    drawLine(access, previous, next, csys);
    previous = next;
  }
}

void CurveObject::evaluate(Access* access) {
  CustomObjectBase::evaluate(access);
  if (access == nullptr || access->line == nullptr || access->setColor == nullptr) {
    return;
  }
  const LWCustomObjAccess& out = *access;
  const bool itemSelected = (out.flags & LWCOFL_SELECTED) != 0;
  const bool byRows = panel_ != nullptr && panel_->hasAnchorList();
  auto highlighted = [&](int row) { return byRows ? panel_->anchorRowSelected(row) : itemSelected; };
  auto setColour = [&](bool highlight) {
    // The host's setColor takes a non-const array.
    const float* colour = highlight ? kHighlighted : kNormal;
    float rgba[4] = {colour[0], colour[1], colour[2], colour[3]};
    out.setColor(out.dispData, rgba);
  };

  drawLine(out, {-kAxisCross, 0.0, 0.0}, {kAxisCross, 0.0, 0.0}, LWCSYS_ICON);
  drawLine(out, {0.0, -kAxisCross, 0.0}, {0.0, kAxisCross, 0.0}, LWCSYS_ICON);
  drawLine(out, {0.0, 0.0, -kAxisCross}, {0.0, 0.0, kAxisCross}, LWCSYS_ICON);

  if (displayQuality_ >= 1) {
    const double step = 1.0 / displayQuality_;
    int row = 0;
    for (const Anchor* a = current_.head; a != nullptr && a->next != nullptr && a->hasSegment; a = a->next, ++row) {
      setColour(highlighted(row) || highlighted(row + 1));
      Vector3 previous = a->pos;
      for (double t = 0.0; t < 1.0; t += step) {
        const Vector3 point = segmentPoint(a->segment, t);
        drawLine(out, previous, point, LWCSYS_WORLD);
        previous = point;
      }
      drawLine(out, previous, a->next->pos, LWCSYS_WORLD);
    }
  }

  const ViewShape view = viewShape(drawContext_.viewportInfo, out);
  int row = 0;
  for (const Anchor* a = current_.head; a != nullptr; a = a->next, ++row) {
    setColour(highlighted(row));
    const double s = markerSize(view, a->pos);
    for (int k = 0; k < 3; ++k) {
      drawCircle(out, a->pos, kMarkerRadius * s, k, kMarkerHalfCount, LWCSYS_WORLD);
    }
    drawHandle(out, a->pos, a->pos + a->tanN * kOneThird, s);
    drawHandle(out, a->pos, a->pos + a->tanP * kOneThird, s);
    drawHandle(out, a->pos, a->pos + a->up * (kUpHandleLength * s), s);
  }
}
