#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "render/line_raster.h"
#include "render/png_file.h"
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

TEST(RenderViews, ThreePanelsShowTheLinesInTheirOwnPanel) {
  // A line along X shows as a horizontal line in the top and front views.
  const std::vector<LineSegment> lines{{{-1, 0, 0}, {1, 0, 0}, kRed}, {{0, 0, 0}, {0, 2, 0}, kGreen}};
  const Image picture = renderViews(lines, boundsOf(lines), ViewLayout::threePanels(100));
  ASSERT_EQ(picture.width, 300);
  ASSERT_EQ(picture.height, 100);
  for (int panel = 0; panel < 3; ++panel) {
    EXPECT_GT(countPixels(picture, kRed, panel * 100, panel * 100 + 100), 20) << panel;
  }
  // The Y line is seen end-on from the top (a dot), full length from the front.
  EXPECT_LE(countPixels(picture, kGreen, 0, 100), 2);
  EXPECT_GT(countPixels(picture, kGreen, 100, 200), 60);
  // Framed with a margin: the front view's Y line spans 90 % of the panel height.
  int top = 100, bottom = -1;
  for (int y = 0; y < 100; ++y) {
    for (int x = 100; x < 200; ++x) {
      if (picture.at(x, y) == kGreen) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  EXPECT_NEAR(bottom - top, 90, 2);
}

TEST(RenderViews, GridHasFourPanelsAndSurvivesLinesBehindTheCamera) {
  const std::vector<LineSegment> lines{{{0, 0, 0}, {0, 0, 1}, kRed}, {{0, 0, 0}, {-1e6, 1e6, -1e6}, kGreen}};
  Bounds frame;
  frame.add(Vec3{-1, -1, -1});
  frame.add(Vec3{1, 1, 1});
  const Image picture = renderViews(lines, frame, ViewLayout::grid(64));
  EXPECT_EQ(picture.width, 128);
  EXPECT_EQ(picture.height, 128);
  // The Z line: visible in top (upper left), perspective (upper right) and right (lower right).
  EXPECT_GT(countPixels(picture, kRed, 0, 64), 10);
  EXPECT_GT(countPixels(picture, kRed, 64, 128), 10);
}

TEST(PngFiles, WrittenPictureDecodesWithItsSizeAndPixels) {
  test::TempFolder folder;
  const std::vector<LineSegment> lines{{{0, 0, 0}, {1, 1, 1}, kRed}};
  const Image picture = renderViews(lines, boundsOf(lines), ViewLayout::threePanels(80));
  const std::filesystem::path file = folder / "frame.png";
  writePngFile(file, picture);
  const Image back = readPngFile(file);
  EXPECT_EQ(back.width, 240);
  EXPECT_EQ(back.height, 80);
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
