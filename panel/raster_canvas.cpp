/*
 * Wraps one host raster so that every drawing call does nothing until both raster services and a
 * raster exist. create and destroy manage the raster and its remembered size, and the primitives
 * forward to the raster services. The composites (frames, bevels, glyphs, digits) are built only
 * from those primitives, so they share the same readiness check. blit copies a finished area onto
 * a panel. A move hands the raster over and leaves the source without one, so only the receiving
 * canvas releases it.
 */
#include "panel/raster_canvas.h"

#include <utility>

#include "host/host_globals.h"
#include "panel/builtin_glyphs.h"

namespace {

// The shadowed-text colours and the two greys of an embossed glyph.
constexpr Rgb kEmbossLight{192, 192, 192};
constexpr Rgb kEmbossDark{96, 96, 96};
// Bevel corners sit between the dark and the light edge.
constexpr int kBevelMid = 144;
constexpr double kBevelShadeScale = 0.64;

}  // namespace

const LWRasterFuncs* lookUpRasterServices(GlobalFunc global) {
  // A null lookup function yields null without calling lookUpGlobal, which leaves any canvas given
  // the result inert.
  if (global == nullptr) return nullptr;
  return static_cast<const LWRasterFuncs*>(lookUpGlobal(global, LWRASTERFUNCS_GLOBAL));
}

// The source keeps its services but loses its raster and size, so its destructor finds no raster
// and releases nothing.
RasterCanvas::RasterCanvas(RasterCanvas&& other) noexcept
    : services_(other.services_),
      raster_(std::exchange(other.raster_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

RasterCanvas& RasterCanvas::operator=(RasterCanvas&& other) noexcept {
  if (this != &other) {
    // The current raster is released with the current services before they are replaced, since the
    // other canvas's services may differ.
    destroy();
    services_ = other.services_;
    raster_ = std::exchange(other.raster_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

// ---------------------------------------------------------------- management

void RasterCanvas::create(int width, int height) {
  // destroy zeroes the size, so the new size is set afterwards and kept even when no raster is
  // made: create(40, 0) leaves 40 x 0 with ready() false.
  destroy();
  width_ = width;
  height_ = height;
  if (services_ != nullptr && width > 0 && height > 0) {
    raster_ = services_->create(width, height, 0);
  }
}

void RasterCanvas::destroy() {
  if (services_ != nullptr && raster_ != nullptr) services_->destroy(raster_);
  raster_ = nullptr;
  width_ = 0;
  height_ = 0;
}

void RasterCanvas::blit(int srcX, int srcY, LWPanelID panel, int dstX, int dstY, int width, int height) const {
  if (!ready()) return;
  services_->blitPanel(raster_, srcX, srcY, panel, dstX, dstY, width, height);
}

void RasterCanvas::blit(int srcX, int srcY, LWPanelID panel, const PixelRect& destination) const {
  // The rectangle's accessors normalise its edges, so left 10, top 5, right 4, bottom 2 copies a 6
  // x 3 area to (4, 2).
  blit(srcX, srcY, panel, destination.x(), destination.y(), destination.width(), destination.height());
}

// ---------------------------------------------------------------- primitives

void RasterCanvas::erase(int x, int y, int width, int height) {
  if (!ready()) return;
  services_->eraseBox(raster_, x, y, width, height);
}

void RasterCanvas::pixel(Rgb color, int x, int y) {
  if (!ready()) return;
  services_->drawRGBPixel(raster_, color.r, color.g, color.b, x, y);
}

void RasterCanvas::line(int paletteIndex, int x1, int y1, int x2, int y2) {
  if (!ready()) return;
  services_->drawLine(raster_, paletteIndex, x1, y1, x2, y2);
}

void RasterCanvas::outline(Rgb color, int x, int y, int width, int height) {
  // Width and height include the outline itself, so a 10 x 6 outline ends at column x + 9 and row
  // y + 5; each corner is drawn twice.
  verticalLine(color, x, y, height);
  horizontalLine(color, x, y, width);
  verticalLine(color, x + width - 1, y, height);
  horizontalLine(color, x, y + height - 1, width);
}

void RasterCanvas::framedBox(Rgb outlineColor, Rgb fillColor, const PixelRect& rect) {
  const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
  // The fill is inset one pixel on each side, so the outline drawn after it covers only the border
  // ring.
  filledRect(fillColor, x + 1, y + 1, w - 2, h - 2);
  outline(outlineColor, x, y, w, h);
}

void RasterCanvas::border(int indent, int x, int y, int width, int height) {
  if (!ready()) return;
  services_->drawBorder(raster_, indent, x, y, width, height);
}

void RasterCanvas::box(int paletteIndex, int x, int y, int width, int height) {
  if (!ready()) return;
  services_->drawBox(raster_, paletteIndex, x, y, width, height);
}

void RasterCanvas::filledRect(Rgb color, int x, int y, int width, int height) {
  if (!ready()) return;
  services_->drawRGBBox(raster_, color.r, color.g, color.b, x, y, width, height);
}

void RasterCanvas::text(const char* text, int paletteIndex, int x, int y) {
  if (!ready() || text == nullptr) return;
  services_->drawText(raster_, text, paletteIndex, x, y);
}

void RasterCanvas::shadowedText(const char* text, int x, int y) {
  this->text(text, LWP_SHADOW_LIGHT, x + 1, y + 1);
  this->text(text, LWP_SHADOW_TEXT, x, y);
}

// ---------------------------------------------------------------- composites

void RasterCanvas::gradientFrame(Rgb frame, Rgb top, Rgb bottom, int x, int y, int width, int height) {
  outline(frame, x, y, width, height);
  // One inner row or none: the outline is all there is.
  if (height - 2 <= 1) return;
  // t runs from 0 on the first inner row to 1 on the last: with height 5, top 200 and bottom 100,
  // the three rows get 200, 150 and 100.
  const int steps = height - 3;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const auto blend = [t](int to, int from) { return static_cast<int>(to * t + from * (1.0 - t)); };
    horizontalLine(Rgb{blend(bottom.r, top.r), blend(bottom.g, top.g), blend(bottom.b, top.b)}, x + 1, y + i + 1,
                   width - 2);
  }
}

void RasterCanvas::bevel(int shade, int x, int y, int width, int height) {
  // shade moves both greys away from the middle level by the same amount: shade 50 gives s 32, so
  // the edges get 112 and 176.
  const double s = shade * kBevelShadeScale;
  const int darkLevel = static_cast<int>(kBevelMid - s);
  const int lightLevel = static_cast<int>(kBevelMid + s);
  const Rgb dark{darkLevel, darkLevel, darkLevel};
  const Rgb light{lightLevel, lightLevel, lightLevel};
  const Rgb mid{kBevelMid, kBevelMid, kBevelMid};
  // The dark edges are drawn first and the light ones over them, so the top-right and bottom-left
  // corners, where the two meet, are then reset to the middle grey.
  verticalLine(dark, x, y, height);
  horizontalLine(dark, x, y, width);
  verticalLine(light, x + width - 1, y, height);
  horizontalLine(light, x, y + height - 1, width);
  pixel(mid, x + width - 1, y);
  pixel(mid, x, y + height - 1);
}

void RasterCanvas::glyph(const Glyph& glyph, Rgb color, int x, int y) {
  if (!ready()) return;
  for (int row = 0; row < glyph.height(); ++row) {
    for (int column = 0; column < glyph.width(); ++column) {
      if (glyph.slot(column, row) != 0) pixel(color, x + column, y + row);
    }
  }
}

void RasterCanvas::glyph(const Glyph& glyph, Rgb first, Rgb second, int x, int y) {
  if (!ready()) return;
  for (int row = 0; row < glyph.height(); ++row) {
    for (int column = 0; column < glyph.width(); ++column) {
      const int slot = glyph.slot(column, row);
      if (slot == 1) pixel(first, x + column, y + row);
      else if (slot == 2) pixel(second, x + column, y + row);
    }
  }
}

void RasterCanvas::embossedGlyph(const Glyph& glyph, int x, int y) {
  this->glyph(glyph, kEmbossLight, x + 1, y + 1);
  this->glyph(glyph, kEmbossDark, x, y);
}

void RasterCanvas::digits(const char* text, Rgb color, int x, int y) {
  if (!ready() || text == nullptr) return;
  // x advances for every character, so in "1a2" the 2 lands two advances after the 1.
  for (const char* c = text; *c != '\0'; ++c, x += kDigitAdvance) {
    if (*c >= '0' && *c <= '9') glyph(digitGlyph(*c - '0'), color, x, y);
  }
}
