/*
 * Tests RasterCanvas, the drawing surface built on the raster services that lookUpRasterServices
 * finds through RasterFake's global function. Each test starts from a 40 x 30 canvas erased in
 * SetUp, draws with the primitive under test and reads back the fake's last raster. The result is
 * often read as a picture in which '#' marks the pixels of one colour. The canvas owns its raster:
 * create releases the earlier one, and both destroy and the canvas's end release it. Without
 * raster services, every call does nothing.
 */
#include "panel/raster_canvas.h"

#include <gtest/gtest.h>

#include <string>

#include "panel/builtin_glyphs.h"
#include "raster_fake.h"

namespace {

class Canvas : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas_.create(40, 30);
    // Erasing first lets the checks compare untouched pixels with kErased.
    canvas_.eraseAll();
  }
  FakeRaster& raster() { return fake_.lastRaster(); }

  RasterFake fake_;
  // Declared after fake_, so it is built once the fake exists and releases its raster before the
  // fake is destroyed.
  RasterCanvas canvas_{lookUpRasterServices(&RasterFake::global)};
};

// ---------------------------------------------------------------- management

TEST_F(Canvas, ASideOfZeroKeepsTheSizeButMakesNoRaster) {
  struct Case {
    int width, height;
    bool raster;
  };
  // A side of zero or below keeps the numbers as given but makes no raster; only the 3 x 4 case
  // makes one.
  for (const Case c : {Case{0, 5, false}, Case{5, 0, false}, Case{0, 0, false}, Case{-3, 4, false}, Case{3, 4, true}}) {
    const int before = static_cast<int>(fake_.rasters.size());
    canvas_.create(c.width, c.height);
    EXPECT_EQ(canvas_.width(), c.width);
    EXPECT_EQ(canvas_.height(), c.height);
    EXPECT_EQ(canvas_.ready(), c.raster) << c.width << " x " << c.height;
    EXPECT_EQ(static_cast<int>(fake_.rasters.size()) - before, c.raster ? 1 : 0);
    // Each create releases the earlier raster, so at most one is live at a time.
    EXPECT_EQ(fake_.liveRasters(), c.raster ? 1 : 0) << "the old raster is released";
  }
}

TEST_F(Canvas, CreateFromARectangleTakesItsSizeWhateverTheEdgeOrder) {
  // The edges 10 and 4 give a width of 6, and 20 and 5 a height of 15.
  canvas_.create(PixelRect{10, 20, 4, 5});
  EXPECT_EQ(canvas_.width(), 6);
  EXPECT_EQ(canvas_.height(), 15);
  EXPECT_EQ(raster().width, 6);
  EXPECT_EQ(raster().height, 15);
}

TEST_F(Canvas, DestroyReleasesTheRasterAndForgetsTheSize) {
  canvas_.destroy();
  EXPECT_FALSE(canvas_.ready());
  EXPECT_EQ(canvas_.width(), 0);
  EXPECT_EQ(canvas_.height(), 0);
  EXPECT_EQ(fake_.liveRasters(), 0);
  canvas_.destroy();  // twice is harmless
  EXPECT_EQ(fake_.liveRasters(), 0);
}

TEST_F(Canvas, OwnershipMovesWithTheCanvasAndEndsWithIt) {
  {
    RasterCanvas moved(std::move(canvas_));
    EXPECT_TRUE(moved.ready());
    // Moving takes the raster from the source, which is left without one.
    EXPECT_FALSE(canvas_.ready());
    EXPECT_EQ(fake_.liveRasters(), 1);
  }
  EXPECT_EQ(fake_.liveRasters(), 0);
}

TEST(CanvasWithoutServices, EveryOperationDoesNothing) {
  RasterFake fake;
  // The fake offers no raster services, so the canvas gets none.
  fake.offerRaster = false;
  RasterCanvas canvas(lookUpRasterServices(&RasterFake::global));
  canvas.create(20, 20);
  EXPECT_FALSE(canvas.ready());
  EXPECT_EQ(canvas.width(), 20);
  canvas.eraseAll();
  canvas.pixel(Rgb{1, 2, 3}, 1, 1);
  canvas.gradientFrame(kGradientFrameColor, Rgb{}, Rgb{}, 0, 0, 20, 20);
  canvas.bevel(100, 0, 0, 20, 20);
  canvas.digits("12", Rgb{}, 0, 0);
  canvas.shadowedText("a", 0, 0);
  canvas.blit(fake.panelId(), 0, 0);
  EXPECT_TRUE(fake.rasters.empty());
  EXPECT_TRUE(fake.blits.empty());
  // No pixel of the panel has been written.
  EXPECT_EQ(fake.panel.count(kUntouched), fake.panel.width * fake.panel.height);
}

TEST_F(Canvas, BlitCopiesTheWholeCanvasOrAnAreaToThePanel) {
  canvas_.pixel(Rgb{9, 9, 9}, 0, 0);
  canvas_.pixel(Rgb{7, 7, 7}, 39, 29);
  canvas_.blit(fake_.panelId(), 100, 50);
  EXPECT_EQ(fake_.panel.at(100, 50), rgbPixel(9, 9, 9));
  EXPECT_EQ(fake_.panel.at(139, 79), rgbPixel(7, 7, 7));
  EXPECT_EQ(fake_.panel.at(140, 80), kUntouched);

  // A scrolled view: the source offset picks what lands on the rectangle.
  canvas_.blit(38, 28, fake_.panelId(), PixelRect{10, 10, 12, 12});
  ASSERT_EQ(fake_.blits.size(), 2u);
  const BlitCall& area = fake_.blits.back();
  EXPECT_EQ(area.srcX, 38);
  EXPECT_EQ(area.srcY, 28);
  EXPECT_EQ(area.dstX, 10);
  EXPECT_EQ(area.dstY, 10);
  EXPECT_EQ(area.width, 2);
  EXPECT_EQ(area.height, 2);
  EXPECT_EQ(fake_.panel.at(11, 11), rgbPixel(7, 7, 7));
}

// ---------------------------------------------------------------- primitives

TEST_F(Canvas, OutlineAndFramedBox) {
  const Rgb edge{200, 0, 0}, fill{0, 200, 0};
  // outline takes a corner and a size: 5 x 4 from (1, 1).
  canvas_.outline(edge, 1, 1, 5, 4);
  EXPECT_EQ(raster().picture(0, 0, 7, 6, rgbPixel(edge)),
            ".......\n"
            ".#####.\n"
            ".#...#.\n"
            ".#...#.\n"
            ".#####.\n"
            ".......\n");
  canvas_.eraseAll();
  // The far edges of a PixelRect are excluded: {1, 1, 6, 5} covers x 1-5 and y 1-4. That gives a 5
  // x 4 frame of 14 edge pixels around a 3 x 2 fill.
  canvas_.framedBox(edge, fill, PixelRect{1, 1, 6, 5});
  EXPECT_EQ(raster().picture(0, 0, 7, 6, rgbPixel(fill)),
            ".......\n"
            ".......\n"
            "..###..\n"
            "..###..\n"
            ".......\n"
            ".......\n");
  EXPECT_EQ(raster().count(rgbPixel(edge)), 14);
}

TEST_F(Canvas, EraseBetweenCornersIncludesBoth) {
  canvas_.filledRect(Rgb{5, 5, 5}, 0, 0, 8, 6);
  // Corners (2, 1) and (4, 3) erase x 2-4 and y 1-3, a 3 x 3 block.
  canvas_.eraseCorners(2, 1, 4, 3);
  EXPECT_EQ(raster().picture(0, 0, 8, 6, kErased),
            "........\n"
            "..###...\n"
            "..###...\n"
            "..###...\n"
            "........\n"
            "........\n");
}

TEST_F(Canvas, PaletteLineBoxAndBorderGoToTheHost) {
  canvas_.line(LWP_BASELINE, 0, 2, 5, 2);
  // The line includes both end points, x 0 to 5.
  EXPECT_EQ(raster().picture(0, 2, 7, 1, palettePixel(LWP_BASELINE)), "######.\n");
  canvas_.boxAll(LWP_FILL);
  EXPECT_EQ(raster().count(palettePixel(LWP_FILL)), 40 * 30);
  canvas_.border(1, PixelRect{0, 0, 10, 10});
  canvas_.borderAll(0);
  // Borders leave no pixels in the raster; the host counts its border calls.
  EXPECT_EQ(raster().borders, 2);
}

TEST_F(Canvas, ShadowedTextIsTheLightCopyBelowRightThenTheText) {
  canvas_.shadowedText("Ab", 3, 4);
  const std::vector<TextCall> expected = {{"Ab", LWP_SHADOW_LIGHT, 4, 5}, {"Ab", LWP_SHADOW_TEXT, 3, 4}};
  EXPECT_EQ(raster().texts, expected);
  // A null text makes no host call at all.
  canvas_.text(nullptr, LWP_NORMAL, 0, 0);
  EXPECT_EQ(raster().texts.size(), 2u) << "no text, no call";
}

// ---------------------------------------------------------------- gradient and bevel

TEST_F(Canvas, GradientFrameOfHeightThreeIsOnlyTheOutline) {
  const Rgb frame{80, 80, 80};
  // Corner (2, 2) and size 6 x 3: frame rows 2 and 4 with one inner row between them.
  canvas_.gradientFrame(frame, Rgb{255, 0, 0}, Rgb{0, 0, 255}, 2, 2, 6, 3);
  EXPECT_EQ(raster().picture(2, 2, 6, 3, rgbPixel(frame)),
            "######\n"
            "#....#\n"
            "######\n");
  EXPECT_EQ(raster().picture(3, 3, 4, 1, kErased), "####\n") << "the one inner row stays as it was";
}

TEST_F(Canvas, GradientFrameBlendsTopToBottomTruncatingEachChannel) {
  const Rgb frame{80, 80, 80}, top{184, 184, 196}, bottom{140, 140, 152};
  // Five wide and six high gives four inner rows, blended at t = i / 3 with each channel
  // truncated. Red at t = 1/3 is 184 - 44 / 3 = 169.3, truncated to 169; at 2/3 it is 154.7,
  // truncated to 154.
  canvas_.gradientFrame(frame, top, bottom, 0, 0, 5, 6);
  // Four inner rows: t = 0, 1/3, 2/3, 1.
  const Pixel rows[] = {rgbPixel(184, 184, 196), rgbPixel(169, 169, 181), rgbPixel(154, 154, 166),
                        rgbPixel(140, 140, 152)};
  for (int i = 0; i < 4; ++i) {
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(raster().at(x, i + 1), rows[i]) << "row " << i << " x " << x;
    EXPECT_EQ(raster().at(0, i + 1), rgbPixel(frame));
    EXPECT_EQ(raster().at(4, i + 1), rgbPixel(frame));
  }
  EXPECT_EQ(raster().picture(0, 0, 5, 1, rgbPixel(frame)), "#####\n");
  EXPECT_EQ(raster().picture(0, 5, 5, 1, rgbPixel(frame)), "#####\n");
}

TEST_F(Canvas, BevelShades) {
  struct Case {
    int shade, dark, light;
  };
  // The cases fit dark = 144 - 0.64 × shade and light = 144 + 0.64 × shade. Shade 50 gives 112 and
  // 176, and a negative shade makes the bottom-right side the darker one.
  for (const Case c : {Case{100, 80, 208}, Case{50, 112, 176}, Case{0, 144, 144}, Case{-25, 160, 128}}) {
    canvas_.eraseAll();
    // Corner (1, 2) and size 6 x 5: x 1-6, y 2-6. The top-right and bottom-left corners stay mid
    // grey.
    canvas_.bevel(c.shade, 1, 2, 6, 5);
    const Pixel dark = rgbPixel(c.dark, c.dark, c.dark), light = rgbPixel(c.light, c.light, c.light);
    const Pixel mid = rgbPixel(144, 144, 144);
    SCOPED_TRACE("shade " + std::to_string(c.shade));
    EXPECT_EQ(raster().at(1, 2), dark) << "top left";
    EXPECT_EQ(raster().at(3, 2), dark) << "top";
    EXPECT_EQ(raster().at(1, 4), dark) << "left";
    EXPECT_EQ(raster().at(6, 4), light) << "right";
    EXPECT_EQ(raster().at(3, 6), light) << "bottom";
    EXPECT_EQ(raster().at(6, 6), light) << "bottom right";
    EXPECT_EQ(raster().at(6, 2), mid) << "top right corner";
    EXPECT_EQ(raster().at(1, 6), mid) << "bottom left corner";
    EXPECT_EQ(raster().at(3, 4), kErased) << "inside";
  }
}

// ---------------------------------------------------------------- glyphs

TEST_F(Canvas, TwoColourGlyphPlacesColumnsAcrossAndRowsDown) {
  // 3 wide, 2 high: a transposed draw would show at once.
  const Glyph glyph = Glyph::fromPicture(3, 2, "Xo." ".XX");
  const Rgb first{255, 0, 0}, second{0, 255, 0};
  canvas_.glyph(glyph, first, second, 5, 7);
  EXPECT_EQ(raster().picture(4, 6, 5, 4, rgbPixel(first)),
            ".....\n"
            ".#...\n"
            "..##.\n"
            ".....\n");
  EXPECT_EQ(raster().picture(4, 6, 5, 4, rgbPixel(second)),
            ".....\n"
            "..#..\n"
            ".....\n"
            ".....\n");
  EXPECT_EQ(raster().at(7, 7), kErased) << "transparent pixels are skipped";
}

TEST_F(Canvas, OneColourDrawOfATwoColourGlyphDrawsBothSlots) {
  const Glyph& cube = builtInGlyph(GLYPH_OBJECT);
  const Rgb ink{10, 20, 30};
  // Drawn with one colour, both glyph slots take the ink.
  canvas_.glyph(cube, ink, 0, 0);
  int nonZero = 0;
  for (int row = 0; row < cube.height(); ++row)
    for (int column = 0; column < cube.width(); ++column) {
      nonZero += cube.slot(column, row) != 0 ? 1 : 0;
      EXPECT_EQ(raster().at(column, row) == rgbPixel(ink), cube.slot(column, row) != 0) << column << "," << row;
    }
  EXPECT_EQ(raster().count(rgbPixel(ink)), nonZero);
}

TEST_F(Canvas, EmbossedGlyphIsALightCopyBelowRightUnderADarkOne) {
  const Glyph bar = Glyph::fromPicture(3, 1, "XXX");
  // The dark copy covers (2-4, 2) and the light copy (3-5, 3).
  canvas_.embossedGlyph(bar, 2, 2);
  EXPECT_EQ(raster().picture(1, 1, 6, 3, rgbPixel(96, 96, 96)),
            "......\n"
            ".###..\n"
            "......\n");
  EXPECT_EQ(raster().picture(1, 1, 6, 3, rgbPixel(192, 192, 192)),
            "......\n"
            "......\n"
            "..###.\n");
}

TEST_F(Canvas, DigitsAdvanceSixPixelsEach) {
  const Rgb ink{0, 0, 0};
  // Each digit fills a 6-wide, 9-high cell whose last column is blank: the two zeros start at x 4
  // and 10, and the seven at 16.
  canvas_.digits("007", ink, 4, 3);
  const std::string zero[9] = {".XXX..", "X...X.", "X...X.", "X...X.", "X...X.",
                               "X...X.", "X...X.", "X...X.", ".XXX.."};
  const std::string seven[9] = {"XXXXX.", "....X.", "....X.", "...X..", "...X..",
                                "...X..", "..X...", "..X...", "..X..."};
  std::string expected;
  for (int row = 0; row < 9; ++row) expected += "." + zero[row] + zero[row] + seven[row] + "\n";
  for (char& c : expected) c = c == 'X' ? '#' : c;
  EXPECT_EQ(raster().picture(3, 3, 19, 9, rgbPixel(ink)), expected);
}

TEST_F(Canvas, ACharacterThatIsNoDigitLeavesItsCellBlank) {
  const Rgb ink{1, 1, 1};
  // The middle cell stays blank, and the second 1 starts at x 12.
  canvas_.digits("1-1", ink, 0, 0);
  // Digit 1's second row is XXX at columns 0-2 of its cell.
  EXPECT_EQ(raster().picture(0, 1, 18, 1, rgbPixel(ink)), "###.........###...\n");
}

}  // namespace
