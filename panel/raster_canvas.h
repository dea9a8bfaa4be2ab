#pragma once
// RasterCanvas: an off-screen host raster that a self-drawn control renders
// into and copies onto its panel. Every operation does nothing unless the
// canvas is ready (it has raster services and a raster), so a host without
// "RasterServices" simply shows nothing.

#include "lwsdk/lw_raster.h"
#include "lwsdk/lw_types.h"
#include "panel/glyph.h"
#include "panel/pixel_rect.h"
#include "panel/rgb.h"

// "RasterServices" from the host's global lookup; null without one.
const LWRasterFuncs* lookUpRasterServices(GlobalFunc global);

// The frame colour of every gradient frame.
inline constexpr Rgb kGradientFrameColor{80, 80, 80};

class RasterCanvas {
 public:
  RasterCanvas() = default;
  explicit RasterCanvas(const LWRasterFuncs* services) : services_(services) {}
  ~RasterCanvas() { destroy(); }
  RasterCanvas(const RasterCanvas&) = delete;
  RasterCanvas& operator=(const RasterCanvas&) = delete;
  RasterCanvas(RasterCanvas&& other) noexcept;
  RasterCanvas& operator=(RasterCanvas&& other) noexcept;

  // ------------------------------------------------------------ management

  // Services used from the next create on; null makes the canvas inert.
  void setServices(const LWRasterFuncs* services) { services_ = services; }
  const LWRasterFuncs* services() const { return services_; }

  // Replaces any raster with a new one of that size (none when a side is not
  // positive); the size is kept either way.
  void create(int width, int height);
  void create(const PixelRect& rect) { create(rect.width(), rect.height()); }
  // Releases the raster; the size becomes 0 x 0.
  void destroy();

  bool ready() const { return services_ != nullptr && raster_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  LWRasterID raster() const { return raster_; }

  // Copies width x height from (srcX, srcY) of the canvas to (dstX, dstY) of the panel.
  void blit(int srcX, int srcY, LWPanelID panel, int dstX, int dstY, int width, int height) const;
  // Destination and size from a rectangle of the panel, from (srcX, srcY) of the canvas.
  void blit(int srcX, int srcY, LWPanelID panel, const PixelRect& destination) const;
  // The whole canvas to (dstX, dstY) of the panel.
  void blit(LWPanelID panel, int dstX, int dstY) const { blit(0, 0, panel, dstX, dstY, width_, height_); }

  // ------------------------------------------------------------ primitives

  void erase(int x, int y, int width, int height);
  void erase(const PixelRect& rect) { erase(rect.x(), rect.y(), rect.width(), rect.height()); }
  void eraseAll() { erase(0, 0, width_, height_); }
  // Corners included: (x1, y1) to (x2, y2).
  void eraseCorners(int x1, int y1, int x2, int y2) { erase(x1, y1, x2 - x1 + 1, y2 - y1 + 1); }

  void pixel(Rgb color, int x, int y);
  void line(int paletteIndex, int x1, int y1, int x2, int y2);
  void verticalLine(Rgb color, int x, int y, int length) { filledRect(color, x, y, 1, length); }
  void horizontalLine(Rgb color, int x, int y, int length) { filledRect(color, x, y, length, 1); }
  // The four one-pixel edges of the rectangle.
  void outline(Rgb color, int x, int y, int width, int height);
  // Filled inside, then outlined.
  void framedBox(Rgb outlineColor, Rgb fillColor, const PixelRect& rect);

  void border(int indent, int x, int y, int width, int height);
  void border(int indent, const PixelRect& rect) { border(indent, rect.x(), rect.y(), rect.width(), rect.height()); }
  void borderAll(int indent) { border(indent, 0, 0, width_, height_); }

  void box(int paletteIndex, int x, int y, int width, int height);
  void boxAll(int paletteIndex) { box(paletteIndex, 0, 0, width_, height_); }
  void filledRect(Rgb color, int x, int y, int width, int height);

  void text(const char* text, int paletteIndex, int x, int y);
  // The look of disabled text: light copy one pixel right and down, then the text.
  void shadowedText(const char* text, int x, int y);

  // ------------------------------------------------------------ composites

  // Outline in the frame colour, inside a vertical blend from top to bottom.
  void gradientFrame(Rgb frame, Rgb top, Rgb bottom, int x, int y, int width, int height);
  // Sunken edge: dark left and top, light right and bottom; shade 100 gives 80 and 208.
  void bevel(int shade, int x, int y, int width, int height);
  // Every non-transparent pixel of the glyph in one colour; its top left at (x, y).
  void glyph(const Glyph& glyph, Rgb color, int x, int y);
  // Slot 1 in the first colour, slot 2 in the second.
  void glyph(const Glyph& glyph, Rgb first, Rgb second, int x, int y);
  // The disabled look of a glyph: a light copy one pixel right and down, then a dark one.
  void embossedGlyph(const Glyph& glyph, int x, int y);
  // The digits of text in the digit font, 6 pixels apart; any other
  // character leaves its cell blank.
  void digits(const char* text, Rgb color, int x, int y);

 private:
  const LWRasterFuncs* services_ = nullptr;
  LWRasterID raster_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};
