#pragma once
// A small in-test host for the panel toolkit: "RasterServices" over plain
// pixel buffers, and "LWPanelServices" with one panel that rasters are
// blitted onto. Host records carry no context word, so the fake in use is
// reached through RasterFake::current(); one exists at a time.
//
// Pixels are 32-bit words: RGB colours as 0xRRGGBB, palette colours with
// kPaletteBit set, the erased background and the border's etching as marks
// of their own. Text is drawn as a one-pixel bar as wide as the fake text
// width (7 pixels a byte) on its top row, and logged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lwsdk/lw_panel.h"
#include "lwsdk/lw_raster.h"
#include "panel/rgb.h"

using Pixel = std::uint32_t;

inline constexpr Pixel kPaletteBit = 0x80000000u;
inline constexpr Pixel kUntouched = 0x40000000u;  // never drawn
inline constexpr Pixel kErased = 0x40000001u;     // panel background
inline constexpr Pixel kEtchDark = 0x40000002u;   // border, upper line
inline constexpr Pixel kEtchLight = 0x40000003u;  // border, lower line
inline constexpr int kFakeCharWidth = 7;
inline constexpr int kFakeTextHeight = 13;

constexpr Pixel rgbPixel(int r, int g, int b) {
  return static_cast<Pixel>((r & 0xff) << 16 | (g & 0xff) << 8 | (b & 0xff));
}
constexpr Pixel rgbPixel(Rgb c) { return rgbPixel(c.r, c.g, c.b); }
constexpr Pixel palettePixel(int index) { return kPaletteBit | static_cast<Pixel>(index); }

struct TextCall {
  std::string text;
  int color;
  int x;
  int y;
  friend bool operator==(const TextCall&, const TextCall&) = default;
};

struct BlitCall {
  const void* raster;
  int srcX, srcY, dstX, dstY, width, height;
};

struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  PixelBuffer(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), kUntouched) {}
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Pixel at(int x, int y) const { return inside(x, y) ? pixels[static_cast<std::size_t>(y * width + x)] : kUntouched; }
  void set(int x, int y, Pixel p) {
    if (inside(x, y)) pixels[static_cast<std::size_t>(y * width + x)] = p;
  }
  void fill(int x, int y, int w, int h, Pixel p) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) set(i, j, p);
  }
  // The area as rows of characters: '#' where the pixel is ink, '.' elsewhere.
  std::string picture(int x, int y, int w, int h, Pixel ink) const;
  // How many pixels of the whole buffer have this value.
  int count(Pixel p) const;
};

struct FakeRaster : PixelBuffer {
  using PixelBuffer::PixelBuffer;
  std::vector<TextCall> texts;
  int borders = 0;
};

class RasterFake {
 public:
  RasterFake();
  ~RasterFake();
  RasterFake(const RasterFake&) = delete;
  RasterFake& operator=(const RasterFake&) = delete;

  static RasterFake& current();
  // The host global lookup: "RasterServices" (unless withheld) and "LWPanelServices".
  static void* global(const char* name, int mode);

  bool offerRaster = true;
  LWRasterFuncs rasterFuncs{};
  DrawFuncs drawFuncs{};
  LWPanelFuncs panelFuncs{};
  LWDisplayMetrics metrics{1600, 1200, 1, 1, 1 << 24, 24, kFakeTextHeight, kFakeTextHeight - 3};

  // The one panel, 400 x 300.
  PixelBuffer panel{400, 300};
  LWPanelID panelId() { return reinterpret_cast<LWPanelID>(&panel); }
  std::vector<BlitCall> blits;

  // Every raster created so far, alive or not, in creation order.
  std::vector<std::unique_ptr<FakeRaster>> rasters;
  std::vector<bool> alive;
  int liveRasters() const;
  // The raster behind a handle, or the last one created.
  FakeRaster& raster(LWRasterID id);
  FakeRaster& lastRaster();
};
