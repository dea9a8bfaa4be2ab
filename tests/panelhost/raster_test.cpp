// "RasterServices": primitives land on the pixels they name, clip at the
// edges, and text is drawn in its palette colour with the width it measures.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lwsdk/lw_raster.h"
#include "simhost/host.h"
#include "simhost/host_font.h"
#include "simhost/raster_service.h"

using namespace simhost;

namespace {

class Raster : public ::testing::Test {
 protected:
  void SetUp() override {
    funcs = static_cast<const LWRasterFuncs*>(host.lookup(LWRASTERFUNCS_GLOBAL));
    ASSERT_NE(funcs, nullptr);
    raster = funcs->create(40, 30, 0);
    ASSERT_NE(raster, nullptr);
  }
  const PixelBuffer& pixels() { return *host.rasters().pixels(raster); }

  Host host;
  const LWRasterFuncs* funcs = nullptr;
  LWRasterID raster = nullptr;
  const Rgb background = hostColor(HostColor::Background);
  const Rgb text = paletteColor(LWP_NORMAL);
};

TEST_F(Raster, StartsAsBackgroundAndEraseReturnsToIt) {
  EXPECT_EQ(pixels().count(background), 40 * 30);
  funcs->drawRGBBox(raster, 10, 20, 30, 0, 0, 40, 30);
  funcs->eraseBox(raster, 5, 6, 7, 8);
  EXPECT_EQ(pixels().count(background), 7 * 8);
  EXPECT_EQ(pixels().count(background, {5, 6, 7, 8}), 7 * 8);
}

TEST_F(Raster, BoxesAndPixelsLandOnTheirPixelsAndClip) {
  const struct {
    const char* what;
    std::function<void()> draw;
    Rect expected;  // exactly these pixels change
    Rgb color;
  } cases[] = {
      {"rgb pixel", [&] { funcs->drawRGBPixel(raster, 1, 2, 3, 4, 5); }, {4, 5, 1, 1}, {1, 2, 3}},
      {"palette pixel", [&] { funcs->drawPixel(raster, LWP_FILL, 39, 29); }, {39, 29, 1, 1}, paletteColor(LWP_FILL)},
      {"rgb box", [&] { funcs->drawRGBBox(raster, 9, 8, 7, 2, 3, 4, 5); }, {2, 3, 4, 5}, {9, 8, 7}},
      {"palette box", [&] { funcs->drawBox(raster, LWP_PRESSED, 10, 10, 3, 2); }, {10, 10, 3, 2}, paletteColor(LWP_PRESSED)},
      {"box clipped at the top left", [&] { funcs->drawRGBBox(raster, 1, 1, 1, -5, -5, 8, 7); }, {0, 0, 3, 2}, {1, 1, 1}},
      {"box clipped at the bottom right", [&] { funcs->drawRGBBox(raster, 2, 2, 2, 38, 27, 100, 100); }, {38, 27, 2, 3}, {2, 2, 2}},
      {"components outside 0-255 are clamped", [&] { funcs->drawRGBBox(raster, -7, 300, 128, 0, 0, 1, 1); }, {0, 0, 1, 1}, {0, 255, 128}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    funcs->eraseBox(raster, 0, 0, 40, 30);
    c.draw();
    EXPECT_EQ(pixels().count(c.color, c.expected), c.expected.w * c.expected.h);
    EXPECT_EQ(pixels().count(background), 40 * 30 - c.expected.w * c.expected.h);
  }
  // Far outside, and empty or negative sizes: nothing at all.
  funcs->eraseBox(raster, 0, 0, 40, 30);
  funcs->drawRGBPixel(raster, 0, 0, 0, -1, 0);
  funcs->drawRGBPixel(raster, 0, 0, 0, 40, 0);
  funcs->drawRGBBox(raster, 0, 0, 0, 100, 100, 5, 5);
  funcs->drawRGBBox(raster, 0, 0, 0, 5, 5, 0, 4);
  funcs->drawRGBBox(raster, 0, 0, 0, 5, 5, -3, 4);
  EXPECT_EQ(pixels().count(background), 40 * 30);
}

TEST_F(Raster, LinesIncludeBothEndsAndClip) {
  funcs->drawLine(raster, LWP_NORMAL, 2, 3, 12, 3);
  EXPECT_EQ(pixels().count(text, {2, 3, 11, 1}), 11);
  funcs->drawLine(raster, LWP_NORMAL, 5, 5, 9, 9);  // a diagonal: one pixel per row
  for (int i = 5; i <= 9; ++i) EXPECT_EQ(pixels().at(i, i), text) << i;
  EXPECT_EQ(pixels().count(text), 11 + 5);
  funcs->drawLine(raster, LWP_NORMAL, -10, 20, 100, 20);
  EXPECT_EQ(pixels().count(text, {0, 20, 40, 1}), 40);
}

TEST_F(Raster, EtchedBorderAndEtchedLine) {
  const Rgb dark = hostColor(HostColor::EtchDark), light = hostColor(HostColor::EtchLight);
  funcs->drawBorder(raster, 0, 2, 2, 10, 8);
  // A groove: dark outside top-left, lit just inside it; the inside is untouched.
  EXPECT_EQ(pixels().at(2, 2), dark);
  EXPECT_EQ(pixels().at(3, 3), light);
  EXPECT_EQ(pixels().at(11, 9), light);
  EXPECT_EQ(pixels().at(10, 8), dark);
  EXPECT_EQ(pixels().count(background, {4, 4, 6, 4}), 24);
  EXPECT_EQ(pixels().count(background, {12, 0, 28, 30}), 28 * 30);
  // Height 0: a shaded row over a lit one, w long.
  funcs->eraseBox(raster, 0, 0, 40, 30);
  funcs->drawBorder(raster, 0, 5, 20, 30, 0);
  EXPECT_EQ(pixels().count(dark, {5, 20, 30, 1}), 30);
  EXPECT_EQ(pixels().count(light, {5, 21, 30, 1}), 30);
  EXPECT_EQ(pixels().count(background), 40 * 30 - 60);
  // Sunken by one: top-left shaded, bottom-right lit.
  funcs->eraseBox(raster, 0, 0, 40, 30);
  funcs->drawBorder(raster, 1, 0, 0, 40, 30);
  EXPECT_EQ(pixels().at(0, 15), dark);
  EXPECT_EQ(pixels().at(20, 0), dark);
  EXPECT_EQ(pixels().at(39, 15), light);
  EXPECT_EQ(pixels().at(20, 29), light);
  EXPECT_EQ(pixels().count(background), 38 * 28);
}

TEST_F(Raster, TextIsDrawnInItsPaletteColourWithinTheMeasuredWidth) {
  const HostFont& font = HostFont::instance();
  ASSERT_TRUE(font.loaded()) << font.error();
  const int width = font.width("Hi");
  EXPECT_GT(width, 6);
  funcs->drawText(raster, "Hi", LWP_NORMAL, 3, 4);
  EXPECT_GT(pixels().count(text), 10);
  // Everything drawn lies inside the measured width and one text line.
  EXPECT_EQ(pixels().count(text, {3, 4, width, kTextHeight}), pixels().count(text));
  // Another palette colour draws the same pixels in its own colour.
  funcs->eraseBox(raster, 0, 0, 40, 30);
  funcs->drawText(raster, "Hi", LWP_SHADOW_TEXT, 3, 4);
  EXPECT_EQ(pixels().count(text), 0);
  EXPECT_GT(pixels().count(paletteColor(LWP_SHADOW_TEXT)), 10);
}

TEST_F(Raster, JapaneseTextIsDecodedAndDrawnFromTheJapaneseFont) {
  // "設定" in code page 932: two characters DejaVu does not have.
  const char* setting = "\x90\xdd\x92\xe8";
  EXPECT_EQ(decodeCp932Codepoints(setting), U"設定");
  const HostFont& font = HostFont::instance();
  ASSERT_TRUE(font.hasJapanese()) << kJapaneseFontPath;
  EXPECT_TRUE(font.has(U'設'));
  EXPECT_EQ(font.width(setting), 2 * font.width("\x90\xdd"));
  EXPECT_GT(font.width(setting), font.width("ab"));
  funcs->drawText(raster, setting, LWP_NORMAL, 0, 0);
  const int drawn = pixels().count(text);
  EXPECT_GT(drawn, 20);
  EXPECT_EQ(pixels().count(text, {0, 0, font.width(setting), kTextHeight}), drawn) << "inside its advance and line";
  // Two different characters: not the same outline twice, as a missing glyph's box would be.
  funcs->eraseBox(raster, 0, 0, 40, 30);
  funcs->drawText(raster, "\x90\xdd", LWP_NORMAL, 0, 0);
  EXPECT_NE(2 * pixels().count(text), drawn);
  // A lead byte without its trail byte becomes one replacement character.
  EXPECT_EQ(decodeCp932Codepoints("a\x90"), U"a\uFFFD");
}

TEST_F(Raster, ACharacterNeitherFontHasIsABoxOfAFullWidthAdvance) {
  const HostFont& font = HostFont::instance();
  const std::u32string missing = U"\U000F0000";  // private use: in no font
  EXPECT_FALSE(font.has(missing[0]));
  EXPECT_EQ(font.width(missing), font.width("\x90\xdd"));
  PixelBuffer target(30, 20, {0, 0, 0});
  font.draw(target, missing, {255, 255, 255}, 0, 0);
  // The box's top edge: a solid run in the text colour one pixel inside the advance.
  int longest = 0;
  for (int y = 0; y < 20; ++y) {
    int run = 0;
    for (int x = 0; x < 30; ++x) {
      run = target.at(x, y) == Rgb{255, 255, 255} ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  EXPECT_EQ(longest, font.width(missing) - 2);
}

TEST_F(Raster, UnknownPaletteIndexStandsOut) {
  funcs->drawPixel(raster, 12345, 1, 1);
  EXPECT_EQ(pixels().at(1, 1), hostColor(HostColor::UnknownPalette));
}

TEST_F(Raster, CreateRefusesEmptyAndHugeSizes) {
  EXPECT_EQ(funcs->create(0, 10, 0), nullptr);
  EXPECT_EQ(funcs->create(10, -1, 0), nullptr);
  EXPECT_EQ(funcs->create(RasterService::kMaxSide + 1, 10, 0), nullptr);
  EXPECT_EQ(host.rasters().liveCount(), 1u);
}

TEST_F(Raster, CallsOnADestroyedRasterAreLoggedAsModuleFaults) {
  funcs->destroy(raster);
  EXPECT_EQ(host.rasters().liveCount(), 0u);
  EXPECT_TRUE(host.logged("module").empty());
  funcs->drawRGBBox(raster, 0, 0, 0, 0, 0, 1, 1);
  funcs->destroy(raster);
  ASSERT_EQ(host.logged("module").size(), 2u);
  EXPECT_NE(host.logged("module")[0].find("drawRGBBox"), std::string::npos);
  funcs->destroy(nullptr);  // allowed, like free(NULL)
  EXPECT_EQ(host.logged("module").size(), 2u);
}

}  // namespace
