// Hit testing of the window's own parts: what a click reaches is what was drawn there.

#include <gtest/gtest.h>

#include "cli/view/orbit_drag.h"
#include "cli/view/window_layout.h"
#include "render/line_raster.h"

namespace {

using flexhost::WindowLayout;

TEST(WindowLayout, EveryFrameOfTheScrubBarIsReachedWhereItIsDrawn) {
  const struct {
    int first, last;
  } ranges[] = {{0, 48}, {-5, 10}, {1, 2}, {0, 200}};
  for (const auto& r : ranges) {
    for (int f = r.first; f <= r.last; ++f) {
      const int x = WindowLayout::scrubX(f, r.first, r.last);
      EXPECT_EQ(WindowLayout::frameAt(x, r.first, r.last), f) << r.first << "-" << r.last;
    }
    // Past the ends the bar gives its end frames.
    const simhost::Rect bar = WindowLayout::scrubBar();
    EXPECT_EQ(WindowLayout::frameAt(bar.x - 50, r.first, r.last), r.first);
    EXPECT_EQ(WindowLayout::frameAt(bar.x + bar.w + 50, r.first, r.last), r.last);
  }
  EXPECT_EQ(WindowLayout::frameAt(500, 7, 7), 7);
}

TEST(WindowLayout, PartsDoNotOverlapAndStayInTheWindow) {
  using B = WindowLayout::Button;
  const simhost::Rect window{0, 0, WindowLayout::kWidth, WindowLayout::kHeight};
  std::vector<simhost::Rect> parts = {WindowLayout::scrubBar(), WindowLayout::timelineText()};
  for (int b = 0; b < static_cast<int>(B::Count); ++b) parts.push_back(WindowLayout::button(static_cast<B>(b)));
  const auto inside = [](simhost::Rect outer, simhost::Rect r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;
  };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_TRUE(inside(WindowLayout::timeline(), parts[i])) << i;
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      const simhost::Rect a = parts[i], b = parts[j];
      const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
  for (const simhost::Rect r : {WindowLayout::views(), WindowLayout::timeline(), WindowLayout::items(),
                                WindowLayout::status(), WindowLayout::perspectiveView()}) {
    EXPECT_TRUE(inside(window, r));
  }
}

TEST(WindowLayout, ItemRowsAreFoundUnderTheirOwnPixels) {
  for (int i = 0; i < 20; ++i) {
    const simhost::Rect row = WindowLayout::itemRow(i);
    EXPECT_EQ(WindowLayout::itemRowAt(row.x, row.y), i);
    EXPECT_EQ(WindowLayout::itemRowAt(row.x + row.w - 1, row.y + row.h - 1), i);
  }
  const simhost::Rect first = WindowLayout::itemRow(0);
  EXPECT_EQ(WindowLayout::itemRowAt(first.x, first.y - 1), -1);  // the heading
  EXPECT_EQ(WindowLayout::itemRowAt(first.x - 1, first.y), -1);  // left of the list: the views
}

TEST(OrbitDrag, TurnsStopShortOfThePolesAndZoomStaysBounded) {
  flexhost::Orbit orbit;
  const flexhost::Orbit turned = flexhost::orbitDragged(orbit, 10, 4);
  EXPECT_DOUBLE_EQ(turned.heading, orbit.heading - 10 * flexhost::kOrbitDegreesPerPixel);
  EXPECT_DOUBLE_EQ(turned.pitch, orbit.pitch + 4 * flexhost::kOrbitDegreesPerPixel);
  EXPECT_DOUBLE_EQ(flexhost::orbitDragged(orbit, 0, 100000).pitch, flexhost::kOrbitPitchLimit);
  EXPECT_DOUBLE_EQ(flexhost::orbitDragged(orbit, 0, -100000).pitch, -flexhost::kOrbitPitchLimit);
  EXPECT_GT(flexhost::orbitZoomed(orbit, 1).zoom, orbit.zoom);
  EXPECT_LT(flexhost::orbitZoomed(orbit, -1).zoom, orbit.zoom);
  EXPECT_NEAR(flexhost::orbitZoomed(flexhost::orbitZoomed(orbit, 3), -3).zoom, orbit.zoom, 1e-12);
  EXPECT_DOUBLE_EQ(flexhost::orbitZoomed(orbit, 1000).zoom, 20.0);
}

// The perspective view follows the orbit: a point on the axis the camera
// swings around stays put, another moves, and zooming in spreads the picture.
TEST(OrbitDrag, ThePerspectiveViewFollowsTheOrbit) {
  using namespace flexhost;
  flexhost::Bounds frame;
  frame.add(Vec3{-1, -1, -1});
  frame.add(Vec3{1, 1, 1});
  const std::vector<LineSegment> lines = {{{0, 0, 0}, {1, 0, 0}, {255, 0, 0}}};
  const auto redPixels = [&](const Orbit& orbit, int& minX, int& maxX) {
    ViewLayout layout{{ViewKind::Perspective}, 1, 200, 200};
    layout.orbit = orbit;
    const Image picture = renderViews(lines, frame, layout);
    int count = 0;
    minX = 1 << 20, maxX = -1;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x)
        if (picture.at(x, y) == Color{255, 0, 0}) {
          ++count;
          minX = std::min(minX, x), maxX = std::max(maxX, x);
        }
    return count;
  };
  int minA, maxA, minB, maxB, minC, maxC;
  redPixels(Orbit{}, minA, maxA);
  redPixels(Orbit{35.0 + 60.0, 25.0, 1.0}, minB, maxB);
  redPixels(Orbit{35.0, 25.0, 2.0}, minC, maxC);
  EXPECT_NE(maxA - minA, maxB - minB);             // seen from elsewhere, the line's width changed
  EXPECT_GT(maxC - minC, (maxA - minA) * 3 / 2);  // closer, it looks longer
}

}  // namespace
