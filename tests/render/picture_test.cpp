#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "render/drawn_text.h"
#include "render/line_raster.h"
#include "render/png_file.h"
#include "render/scene_views.h"
#include "tests/rendered_picture.h"
#include "temp_folder.h"

namespace flexhost {
namespace {

constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 255, 0};

int countPixels(const Image& image, Color color, int x0 = 0, int x1 = -1) {
  if (x1 < 0) x1 = image.width;
  int count = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = x0; x < x1; ++x) count += image.at(x, y) == color;
  }
  return count;
}

// Filling and pasting write whole rows at once; what falls outside the picture is cut off.
TEST(ImageRows, FillAndPasteClipAtEveryEdge) {
  const Color red{255, 0, 0}, back{1, 2, 3};
  const struct {
    int x, y;  // where a 3 x 2 red patch goes on a 5 x 4 picture
  } places[] = {{0, 0}, {3, 3}, {-2, -1}, {4, 1}, {-3, 0}, {5, 0}, {1, -2}, {1, 4}, {-10, -10}};
  for (const auto& at : places) {
    Image filled(5, 4, back), pasted(5, 4, back);
    filled.fillRect(at.x, at.y, at.x + 3, at.y + 2, red);
    pasted.paste(Image(3, 2, red), at.x, at.y);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        const bool inside = x >= at.x && x < at.x + 3 && y >= at.y && y < at.y + 2;
        EXPECT_EQ(filled.at(x, y), inside ? red : back) << at.x << "," << at.y << " pixel " << x << "," << y;
        EXPECT_EQ(pasted.at(x, y), inside ? red : back) << at.x << "," << at.y << " pixel " << x << "," << y;
      }
  }
}

TEST(DrawLine, DrawsEveryPixelOfAStraightLineAndClips) {
  Image image(20, 10, Color{});
  drawLine(image, 2, 3, 12, 3, kRed);
  EXPECT_EQ(countPixels(image, kRed), 11);
  for (int x = 2; x <= 12; ++x) EXPECT_EQ(image.at(x, 3), kRed);

  // Mostly outside, with huge coordinates: only the visible part is drawn.
  drawLine(image, -1e9, 7, 1e9, 7, kGreen);
  EXPECT_EQ(countPixels(image, kGreen), 20);
  Image untouched(20, 10, Color{});
  drawLine(untouched, -5, -5, -1, 30, kRed);
  drawLine(untouched, 0, 0, std::nan(""), 5, kRed);
  EXPECT_EQ(countPixels(untouched, kRed), 0);
}

TEST(DrawLine, DiagonalsAreConnected) {
  Image image(50, 50, Color{});
  drawLine(image, 1.2, 47.7, 40.4, 3.1, kRed);
  // Walking the columns, each step moves at most one row up or down.
  int previous = -1;
  for (int x = 1; x <= 40; ++x) {
    int row = -1;
    for (int y = 0; y < 50; ++y) {
      if (image.at(x, y) == kRed) {
        row = y;
      }
    }
    ASSERT_GE(row, 0) << x;
    if (previous >= 0) {
      EXPECT_LE(std::abs(row - previous), 2) << x;
    }
    previous = row;
  }
}

// The pixels of a colour inside a view: how many, and the box around them.
struct Ink {
  int count = 0;
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
Ink inkIn(const Image& image, Color color, const ViewPlace& place) {
  Ink ink;
  for (int y = place.y; y < place.y + place.h; ++y)
    for (int x = place.x; x < place.x + place.w; ++x)
      if (image.at(x, y) == color) {
        ++ink.count;
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

const ViewPlace& placeOf(const std::array<ViewPlace, 4>& places, ViewKind kind) {
  for (const ViewPlace& place : places)
    if (place.kind == kind) return place;
  return places[0];
}

TEST(FourViews, SplitTheAreaIntoTwoRowsOfTwoWithNothingLeftOver) {
  const struct {
    int w, h;
  } sizes[] = {{1024, 768}, {641, 479}, {2, 2}, {1080, 839}};
  for (const auto& size : sizes) {
    const std::array<ViewPlace, 4> places = fourViews(size.w, size.h);
    EXPECT_EQ(places[0].kind, ViewKind::Top);
    EXPECT_EQ(places[1].kind, ViewKind::Perspective);
    EXPECT_EQ(places[2].kind, ViewKind::Front);
    EXPECT_EQ(places[3].kind, ViewKind::Right);
    // Every pixel of the area belongs to exactly one view.
    for (int y = 0; y < size.h; ++y)
      for (int x = 0; x < size.w; ++x) {
        int owners = 0;
        for (const ViewPlace& place : places) owners += place.contains(x, y);
        ASSERT_EQ(owners, 1) << size.w << "x" << size.h << " pixel " << x << "," << y;
      }
  }
}

TEST(RenderSceneViews, EachViewShowsTheLinesFromItsSideFramedWithAMargin) {
  // A line along X and one along Y, 2 long each.
  SceneDrawing drawing;
  drawing.lines = {{{-1, 0, 0}, {1, 0, 0}, kRed}, {{0, 0, 0}, {0, 2, 0}, kGreen}};
  const Image picture = renderSceneViews(drawing, {boundsOf(drawing.lines), {}}, 800, 600);
  ASSERT_EQ(picture.width, 800);
  ASSERT_EQ(picture.height, 600);
  const std::array<ViewPlace, 4> places = fourViews(800, 600);
  // The X line shows across every view but the right one, which sees it end on (a dot).
  for (const ViewPlace& place : places) {
    if (place.kind == ViewKind::Right) EXPECT_LE(inkIn(picture, kRed, place).count, 2);
    else EXPECT_GT(inkIn(picture, kRed, place).count, 20) << viewName(place.kind);
  }
  // The Y line is seen end on from the top, at full length from the front and the right.
  EXPECT_LE(inkIn(picture, kGreen, placeOf(places, ViewKind::Top)).count, 2);
  const Ink front = inkIn(picture, kGreen, placeOf(places, ViewKind::Front));
  const Ink right = inkIn(picture, kGreen, placeOf(places, ViewKind::Right));
  EXPECT_EQ(front.bottom - front.top, right.bottom - right.top) << "the flat views share one scale";
  // The tallest extent fills the view's height but for the margins.
  const ViewPlace& frontPlace = placeOf(places, ViewKind::Front);
  EXPECT_NEAR(front.bottom - front.top, frontPlace.h * 0.84, 3);
  EXPECT_GT(front.top - frontPlace.y, frontPlace.h * 0.06);
  EXPECT_GT(frontPlace.y + frontPlace.h - front.bottom, frontPlace.h * 0.06);
  // The perspective view puts the scene in its middle, inside the margins.
  const ViewPlace& perspective = placeOf(places, ViewKind::Perspective);
  const Ink seen = inkIn(picture, kRed, perspective);
  EXPECT_GT(seen.left, perspective.x + perspective.w * 0.07);
  EXPECT_LT(seen.right, perspective.x + perspective.w * 0.93);
  EXPECT_GT(seen.right - seen.left, perspective.w / 4) << "not a small object in a corner";
}

TEST(RenderSceneViews, ViewsCarryTheirNamesGridSpacingAndTheCaption) {
  SceneDrawing drawing;
  drawing.lines = {{{0, 0, 0}, {1, 1, 1}, kRed}};
  drawing.caption = frameCaption(24, 1.0);
  const Image picture = renderSceneViews(drawing, {boundsOf(drawing.lines), {}}, 900, 640);
  const simhost::PixelBuffer buffer = test::asBuffer(picture);
  const std::string grid = gridText(gridSpacing(flatWorldPerPixel(boundsOf(drawing.lines), 900, 640)));
  for (const ViewPlace& place : fourViews(900, 640)) {
    // The name in the upper left corner, the grid spacing in the lower left.
    const std::vector<simhost::Rect> names = findDrawnText(buffer, viewName(place.kind));
    ASSERT_EQ(names.size(), 1u) << viewName(place.kind);
    EXPECT_LT(names[0].x - place.x, 12);
    EXPECT_LT(names[0].y - place.y, 12);
    bool gridWritten = false;
    for (const simhost::Rect& r : findDrawnText(buffer, "Grid:"))
      gridWritten = gridWritten || (place.contains(r.x, r.y) && r.x - place.x < 12 && place.y + place.h - r.y < 24);
    EXPECT_TRUE(gridWritten) << viewName(place.kind);
  }
  EXPECT_EQ(findDrawnText(buffer, grid.substr(6)).size(), 4u) << grid;
  const std::vector<simhost::Rect> caption = findDrawnText(buffer, "Frame 24");
  ASSERT_EQ(caption.size(), 1u);
  EXPECT_GT(caption[0].x, 900 - 160);
  EXPECT_LT(caption[0].y, 12);
  EXPECT_EQ(findDrawnText(buffer, "1.000 s").size(), 1u);
}

TEST(GridSpacing, IsOneTwoOrFiveTimesAPowerOfTenWrittenInAFittingUnit) {
  const struct {
    double worldPerPixel;
    double spacing;
    const char* text;
  } cases[] = {
      {1.0 / kGridPixels, 1.0, "Grid: 1 m"},      {1.01 / kGridPixels, 2.0, "Grid: 2 m"},
      {0.3 / kGridPixels, 0.5, "Grid: 50 cm"},    {0.004 / kGridPixels, 0.005, "Grid: 5 mm"},
      {0.0011 / kGridPixels, 0.002, "Grid: 2 mm"}, {4000.0 / kGridPixels, 5000.0, "Grid: 5 km"},
      {90.0 / kGridPixels, 100.0, "Grid: 100 m"},  {0.019 / kGridPixels, 0.02, "Grid: 2 cm"},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(gridSpacing(c.worldPerPixel), c.spacing, c.spacing * 1e-12) << c.text;
    EXPECT_EQ(gridText(gridSpacing(c.worldPerPixel)), c.text);
  }
  EXPECT_EQ(gridSpacing(0.0), 1.0);
  EXPECT_EQ(gridSpacing(std::nan("")), 1.0);
}

TEST(RenderSceneViews, ItemsWithoutAShapeAreSmallCrossesWhereTheyStand) {
  SceneDrawing drawing;
  drawing.marks = {{{1, 0, -1}, kGreen}};
  Bounds bounds;
  bounds.add(Vec3{-2, -2, -2});
  bounds.add(Vec3{2, 2, 2});
  const Image picture = renderSceneViews(drawing, {bounds, {}}, 800, 600);
  const std::array<ViewPlace, 4> places = fourViews(800, 600);
  for (const ViewPlace& place : places) {
    const Ink cross = inkIn(picture, kGreen, place);
    EXPECT_EQ(cross.right - cross.left, 16) << viewName(place.kind);
    EXPECT_EQ(cross.bottom - cross.top, 16) << viewName(place.kind);
  }
  // Seen from the top, X = 1 is right of the middle and Z = -1 below it.
  const ViewPlace& top = placeOf(places, ViewKind::Top);
  const Ink cross = inkIn(picture, kGreen, top);
  EXPECT_GT(cross.left + 8, top.x + top.w / 2 + 10);
  EXPECT_GT(cross.top + 8, top.y + top.h / 2 + 10);
}

TEST(RenderSceneViews, LinesBehindThePerspectiveEyeAndEmptyScenesDrawSafely) {
  SceneDrawing drawing;
  drawing.lines = {{{0, 0, 0}, {0, 0, 1}, kRed}, {{0, 0, 0}, {-1e6, 1e6, -1e6}, kGreen}};
  Bounds frame;
  frame.add(Vec3{-1, -1, -1});
  frame.add(Vec3{1, 1, 1});
  const Image picture = renderSceneViews(drawing, {frame, {}}, 128, 128);
  const std::array<ViewPlace, 4> places = fourViews(128, 128);
  // The Z line: visible in top, perspective and right.
  EXPECT_GT(inkIn(picture, kRed, placeOf(places, ViewKind::Top)).count, 10);
  EXPECT_GT(inkIn(picture, kRed, placeOf(places, ViewKind::Perspective)).count, 5);
  EXPECT_GT(inkIn(picture, kRed, placeOf(places, ViewKind::Right)).count, 10);
  // Nothing at all, and a single point: framed around the origin, no crash, no line.
  for (const Bounds& bounds : {Bounds{}, boundsOf({{{3, 3, 3}, {3, 3, 3}, kRed}})}) {
    const Image empty = renderSceneViews({}, {bounds, {}}, 200, 150);
    EXPECT_EQ(empty.width, 200);
    EXPECT_EQ(inkIn(empty, kRed, {ViewKind::Top, 0, 0, 200, 150}).count, 0);
  }
}

TEST(PngFiles, WrittenPictureDecodesWithItsSizeAndPixels) {
  test::TempFolder folder;
  SceneDrawing drawing;
  drawing.lines = {{{0, 0, 0}, {1, 1, 1}, kRed}};
  const Image picture = renderSceneViews(drawing, {boundsOf(drawing.lines), {}}, 240, 180);
  const std::filesystem::path file = folder / "frame.png";
  writePngFile(file, picture);
  const Image back = readPngFile(file);
  EXPECT_EQ(back.width, 240);
  EXPECT_EQ(back.height, 180);
  EXPECT_EQ(back.pixels, picture.pixels);
  EXPECT_GT(countPixels(back, kRed), 50);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"frame.png"});
}

TEST(PngFiles, FailuresLeaveNoFile) {
  test::TempFolder folder;
  try {
    writePngFile(folder / "empty.png", Image());
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), (folder / "empty.png").string() + ": cannot write: empty picture");
  }
  const std::filesystem::path notPng = folder.write("text.png", "not a picture");
  EXPECT_THROW(readPngFile(notPng), std::runtime_error);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"text.png"});
}

}  // namespace
}  // namespace flexhost

#include "render/wireframe.h"
#include "scene/tube_generator.h"

namespace flexhost {
namespace {

TEST(Wireframe, DrawsEachEdgeOfATubeOnce) {
  const Mesh tube = generateTube({2.0, 0.5, 5, 8, Axis::Z});
  const std::vector<LineSegment> lines = meshWireframe(tube, kRed);
  // Every ring closes on itself (5 * 8 edges); 4 * 8 edges run along the tube.
  EXPECT_EQ(lines.size(), 5u * 8u + 4u * 8u);
  const Bounds bounds = boundsOf(lines);
  EXPECT_DOUBLE_EQ(bounds.min[2], 0.0);
  EXPECT_DOUBLE_EQ(bounds.max[2], 2.0);
  EXPECT_DOUBLE_EQ(bounds.max[0], 0.5);
}

}  // namespace
}  // namespace flexhost
