// The canvas composites and the glyphs as the host's real raster shows them,
// compared with reference pictures.

#include <gtest/gtest.h>

#include "panel/builtin_glyphs.h"
#include "panel/raster_canvas.h"
#include "sim_fixture.h"

namespace {

using panelsim::SimFixture;

class CanvasPictures : public SimFixture {
 protected:
  const simhost::PixelBuffer& pixels(const RasterCanvas& canvas) { return *host.rasters().pixels(canvas.raster()); }
};

TEST_F(CanvasPictures, BuiltInGlyphsInEveryDrawingAndTheDigitFont) {
  constexpr int kCell = 14;
  RasterCanvas canvas(lookUpRasterServices(kGlobal));
  canvas.create(BUILT_IN_GLYPH_COUNT * kCell + 2, 4 * kCell + 2);
  ASSERT_TRUE(canvas.ready());
  canvas.eraseAll();
  // Rows: one colour, two colours, embossed; then the digits 0 to 9.
  for (int n = 0; n < BUILT_IN_GLYPH_COUNT; ++n) {
    const Glyph& g = builtInGlyph(n);
    const int x = 2 + n * kCell;
    canvas.glyph(g, Rgb{0, 0, 0}, x, 2);
    canvas.glyph(g, Rgb{0, 0, 96}, Rgb{255, 208, 64}, x, 2 + kCell);
    canvas.embossedGlyph(g, x, 2 + 2 * kCell);
  }
  canvas.digits("0123456789", Rgb{0, 0, 0}, 2, 2 + 3 * kCell);
  canvas.digits("007", Rgb{160, 0, 0}, 2 + 11 * kCell, 2 + 3 * kCell);
  EXPECT_PICTURE("glyphs", pixels(canvas));
  expectNoFaults();
}

TEST_F(CanvasPictures, GradientFramesAndBevels) {
  RasterCanvas canvas(lookUpRasterServices(kGlobal));
  canvas.create(200, 64);
  ASSERT_TRUE(canvas.ready());
  canvas.eraseAll();
  // The normal and pressed blends of a style-0 button, a flat frame of
  // height 3 (outline only) and a tall one that shows the blend steps.
  canvas.gradientFrame(kGradientFrameColor, Rgb{184, 184, 196}, Rgb{140, 140, 152}, 4, 4, 60, 19);
  canvas.gradientFrame(kGradientFrameColor, Rgb{112, 112, 124}, Rgb{122, 122, 140}, 4, 28, 60, 19);
  canvas.gradientFrame(kGradientFrameColor, Rgb{255, 0, 0}, Rgb{0, 0, 255}, 4, 52, 60, 3);
  canvas.gradientFrame(kGradientFrameColor, Rgb{255, 255, 255}, Rgb{0, 0, 0}, 70, 4, 24, 56);
  // Bevels: the list's shade 100, a softer one and a raised one.
  canvas.bevel(100, 104, 4, 40, 24);
  canvas.bevel(40, 152, 4, 40, 24);
  canvas.bevel(-100, 104, 34, 40, 24);
  EXPECT_PICTURE("frames", pixels(canvas));
  expectNoFaults();
}

}  // namespace
