// Hit testing of the window's own parts: what a click reaches is what was drawn there.

#include <gtest/gtest.h>

#include "viewer/orbit_drag.h"
#include "render/scene_views.h"
#include "viewer/window_layout.h"
#include "render/line_raster.h"

namespace {

using flexhost::WindowLayout;

// The default size, the smallest, and a wide one.
const WindowLayout kLayouts[] = {{}, {WindowLayout::kMinimumWidth, WindowLayout::kMinimumHeight}, {1920, 700}};

// For every frame of each range, in each of the three layouts, the x where scrubX draws the frame
// must map back to that frame through frameAt, so the two must stay exact inverses. The ranges
// cover a negative start, a two-frame range and a 201-frame range.
TEST(WindowLayout, EveryFrameOfTheScrubBarIsReachedWhereItIsDrawn) {
  const struct {
    int first, last;
  } ranges[] = {{0, 48}, {-5, 10}, {1, 2}, {0, 200}};
  for (const WindowLayout& layout : kLayouts) {
    for (const auto& r : ranges) {
      for (int f = r.first; f <= r.last; ++f) {
        const int x = layout.scrubX(f, r.first, r.last);
        EXPECT_EQ(layout.frameAt(x, r.first, r.last), f) << r.first << "-" << r.last << " at width " << layout.width;
      }
      // Past the ends the bar gives its end frames.
      const simhost::Rect bar = layout.scrubBar();
      // Points 50 pixels past either end of the bar clamp to the first or last frame instead of
      // running off the range.
      EXPECT_EQ(layout.frameAt(bar.x - 50, r.first, r.last), r.first);
      EXPECT_EQ(layout.frameAt(bar.x + bar.w + 50, r.first, r.last), r.last);
    }
    // When first equals last the range has no width, and frameAt must still return that one frame
    // at any x.
    EXPECT_EQ(layout.frameAt(500, 7, 7), 7);
  }
}

// The views, the item list, the timeline and the status line tile the window.
TEST(WindowLayout, TheViewsTakeAllTheRoomBesideTheListAndAboveTheTimeline) {
  // Every pixel is tested against all four regions. A count of zero means a gap and two means an
  // overlap, so a layout change that leaves a one-pixel seam fails here. At 1920x700 that is
  // 1,344,000 pixels per layout.
  for (const WindowLayout& layout : kLayouts) {
    for (int y = 0; y < layout.height; ++y)
      for (int x = 0; x < layout.width; ++x) {
        int owners = 0;
        for (const simhost::Rect r : {layout.views(), layout.items(), layout.timeline(), layout.status()})
          owners += r.contains(x, y);
        ASSERT_EQ(owners, 1) << layout.width << "x" << layout.height << " pixel " << x << "," << y;
      }
    EXPECT_EQ(layout.items().w, WindowLayout::kSideWidth);
    EXPECT_EQ(layout.timeline().y, layout.views().h);
    int viewPixels = 0;
    // The view places' areas must add up to the views' area.
    for (const flexhost::ViewPlace& place : layout.viewPlaces()) viewPixels += place.w * place.h;
    EXPECT_EQ(viewPixels, layout.views().w * layout.views().h);
    const simhost::Rect perspective = layout.perspectiveView();
    // The right edge flush with the views and the top at 0 put the perspective view in the upper
    // right.
    EXPECT_EQ(perspective.x + perspective.w, layout.views().w) << "upper right";
    EXPECT_EQ(perspective.y, 0);
  }
}

TEST(WindowLayout, PartsDoNotOverlapAndStayInTheWindow) {
  using B = WindowLayout::Button;
  for (const WindowLayout& layout : kLayouts) {
  const simhost::Rect window{0, 0, layout.width, layout.height};
  std::vector<simhost::Rect> parts = {layout.scrubBar(), layout.timelineText()};
  // Looping up to Button::Count means any button added to the enum is checked here too.
  for (int b = 0; b < static_cast<int>(B::Count); ++b) parts.push_back(layout.button(static_cast<B>(b)));
  const auto inside = [](simhost::Rect outer, simhost::Rect r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;
  };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_TRUE(inside(layout.timeline(), parts[i])) << i;
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      const simhost::Rect a = parts[i], b = parts[j];
      // Right and bottom edges are exclusive, so two parts whose edges just touch count as apart.
      const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
  // These larger regions only have to fit in the window; overlap among them is not checked here.
  for (const simhost::Rect r : {layout.views(), layout.timeline(), layout.items(), layout.status(),
                                layout.perspectiveView(), layout.questionBox()}) {
    EXPECT_TRUE(inside(window, r));
  }
  }
}

TEST(WindowLayout, ItemRowsAreFoundUnderTheirOwnPixels) {
  for (const WindowLayout& layout : kLayouts) {
    for (int i = 0; i < 20; ++i) {
      const simhost::Rect row = layout.itemRow(i);
      // Both the first and the last pixel of each of 20 rows must map back to that row.
      EXPECT_EQ(layout.itemRowAt(row.x, row.y), i);
      EXPECT_EQ(layout.itemRowAt(row.x + row.w - 1, row.y + row.h - 1), i);
    }
    const simhost::Rect first = layout.itemRow(0);
    EXPECT_EQ(layout.itemRowAt(first.x, first.y - 1), -1);  // the heading
    EXPECT_EQ(layout.itemRowAt(first.x - 1, first.y), -1);  // left of the list: the views
  }
}

TEST(OrbitDrag, TurnsStopShortOfThePolesAndZoomStaysBounded) {
  flexhost::Orbit orbit;
  const flexhost::Orbit turned = flexhost::orbitDragged(orbit, 10, 4);
  // A rightward drag lowers the heading and a downward drag raises the pitch, each by
  // kOrbitDegreesPerPixel per pixel.
  EXPECT_DOUBLE_EQ(turned.heading, orbit.heading - 10 * flexhost::kOrbitDegreesPerPixel);
  EXPECT_DOUBLE_EQ(turned.pitch, orbit.pitch + 4 * flexhost::kOrbitDegreesPerPixel);
  // Drags of 100000 pixels clamp the pitch at plus or minus kOrbitPitchLimit.
  EXPECT_DOUBLE_EQ(flexhost::orbitDragged(orbit, 0, 100000).pitch, flexhost::kOrbitPitchLimit);
  EXPECT_DOUBLE_EQ(flexhost::orbitDragged(orbit, 0, -100000).pitch, -flexhost::kOrbitPitchLimit);
  EXPECT_GT(flexhost::orbitZoomed(orbit, 1).zoom, orbit.zoom);
  EXPECT_LT(flexhost::orbitZoomed(orbit, -1).zoom, orbit.zoom);
  // Zooming in 3 and back out 3 must return to the starting zoom within 1e-12.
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
  SceneDrawing drawing;
  drawing.lines = {{{0, 0, 0}, {1, 0, 0}, {255, 0, 0}}};
  // Renders a red unit line along x from the origin, counts the pure red pixels in the perspective
  // quarter (fourViews index 1) and records their horizontal extent.
  const auto redPixels = [&](const Orbit& orbit, int& minX, int& maxX) {
    const Image picture = renderSceneViews(drawing, {frame, orbit}, 400, 400);
    const ViewPlace perspective = fourViews(400, 400)[1];
    int count = 0;
    // 1 << 20 lies beyond any x of a 400-wide image, so the first red pixel sets both minX and
    // maxX.
    minX = 1 << 20, maxX = -1;
    for (int y = perspective.y; y < perspective.y + perspective.h; ++y)
      for (int x = perspective.x; x < perspective.x + perspective.w; ++x)
        if (picture.at(x, y) == Color{255, 0, 0}) {
          ++count;
          minX = std::min(minX, x), maxX = std::max(maxX, x);
        }
    return count;
  };
  int minA, maxA, minB, maxB, minC, maxC;
  redPixels(Orbit{}, minA, maxA);
  // B adds 60 to a heading of 35. C keeps heading 35 and pitch 25 but has zoom 2.
  redPixels(Orbit{35.0 + 60.0, 25.0, 1.0}, minB, maxB);
  redPixels(Orbit{35.0, 25.0, 2.0}, minC, maxC);
  EXPECT_NE(maxA - minA, maxB - minB);             // seen from elsewhere, the line's width changed
  // The comparison is in integers: if A spans 40 pixels, C must span more than 60.
  EXPECT_GT(maxC - minC, (maxA - minA) * 3 / 2);  // closer, it looks longer
}

}  // namespace
