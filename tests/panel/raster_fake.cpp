/*
 * Implements RasterFake: the constructor fills the raster function table with capture-free lambdas
 * that draw into FakeRaster buffers, and fills the draw and panel tables with text measuring,
 * metrics and the global lookup. A raster handle is the address of its FakeRaster, and the panel
 * id is the address of the panel's PixelBuffer, so blits cast it straight back. Because the host
 * callbacks carry no context word, they reach the fake through the static currentFake, which the
 * constructor sets and the destructor clears. Drawing on an unknown or destroyed raster,
 * destroying one twice, or calling with no fake alive all throw logic_error.
 */
#include "raster_fake.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// Set by each constructor and cleared by the destructor, so the most recently built fake is the
// one in use.
RasterFake* currentFake = nullptr;

// Throws through raster() when the handle is unknown or already destroyed.
FakeRaster& of(LWRasterID id) { return RasterFake::current().raster(id); }

// Measures 7 pixels a byte and 0 for a null text; "Offset" gives 42.
int textWidth(LWPanelID, const char* text) {
  return text != nullptr ? kFakeCharWidth * static_cast<int>(std::strlen(text)) : 0;
}

// Integer Bresenham stepping covering all directions, plotting both endpoints; set() drops points
// off the buffer. From (0,0) to (3,1): dx 3, dy -1, error 2, plotting (0,0), (1,0), (2,1), (3,1).
void drawLine(PixelBuffer& buffer, Pixel p, int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    buffer.set(x1, y1, p);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

}  // namespace

// Pixels outside the buffer read as kUntouched, so they print '.' unless kUntouched itself is the
// ink.
std::string PixelBuffer::picture(int x, int y, int w, int h, Pixel ink) const {
  std::string rows;
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) rows += at(i, j) == ink ? '#' : '.';
    rows += '\n';
  }
  return rows;
}

int PixelBuffer::count(Pixel p) const {
  int n = 0;
  for (Pixel q : pixels) n += q == p ? 1 : 0;
  return n;
}

RasterFake::RasterFake() {
  currentFake = this;
  // The lambdas capture nothing, so they convert to the plain function pointers the table holds.
  rasterFuncs.drawPixel = [](LWRasterID r, int color, int x, int y) { of(r).set(x, y, palettePixel(color)); };
  rasterFuncs.drawRGBPixel = [](LWRasterID r, int red, int green, int blue, int x, int y) {
    of(r).set(x, y, rgbPixel(red, green, blue));
  };
  rasterFuncs.drawLine = [](LWRasterID r, int color, int x1, int y1, int x2, int y2) {
    drawLine(of(r), palettePixel(color), x1, y1, x2, y2);
  };
  rasterFuncs.drawBox = [](LWRasterID r, int color, int x, int y, int w, int h) {
    of(r).fill(x, y, w, h, palettePixel(color));
  };
  rasterFuncs.drawRGBBox = [](LWRasterID r, int red, int green, int blue, int x, int y, int w, int h) {
    of(r).fill(x, y, w, h, rgbPixel(red, green, blue));
  };
  rasterFuncs.eraseBox = [](LWRasterID r, int x, int y, int w, int h) { of(r).fill(x, y, w, h, kErased); };
  // The colour argument is ignored; borders use the two etch marks and are counted per raster.
  rasterFuncs.drawBorder = [](LWRasterID r, int, int x, int y, int w, int h) {
    FakeRaster& raster = of(r);
    ++raster.borders;
    // Height 0: an etched line, dark above light; otherwise a dark frame.
    if (h == 0) {
      raster.fill(x, y, w, 1, kEtchDark);
      raster.fill(x, y + 1, w, 1, kEtchLight);
    } else {
      raster.fill(x, y, w, 1, kEtchDark);
      // A frame of w x h paints its top, bottom, left and right edges one pixel thick in the dark
      // mark.
      raster.fill(x, y + h - 1, w, 1, kEtchDark);
      raster.fill(x, y, 1, h, kEtchDark);
      raster.fill(x + w - 1, y, 1, h, kEtchDark);
    }
  };
  rasterFuncs.drawText = [](LWRasterID r, const char* text, int color, int x, int y) {
    FakeRaster& raster = of(r);
    raster.texts.push_back(TextCall{text, color, x, y});
    // The bar is one pixel high, as wide as textWidth() gives, in the palette colour.
    raster.fill(x, y, textWidth(nullptr, text), 1, palettePixel(color));
  };
  // The third argument is ignored; the handle stays valid because each FakeRaster lives in its own
  // unique_ptr.
  rasterFuncs.create = [](int w, int h, int) -> LWRasterID {
    RasterFake& fake = current();
    fake.rasters.push_back(std::make_unique<FakeRaster>(w, h));
    // Kept parallel to rasters: index i tells whether raster i is alive.
    fake.alive.push_back(true);
    return reinterpret_cast<LWRasterID>(fake.rasters.back().get());
  };
  // Destroy only marks the raster dead and keeps its memory, so tests can still inspect it; a
  // handle never created is ignored.
  rasterFuncs.destroy = [](LWRasterID r) {
    RasterFake& fake = current();
    for (std::size_t i = 0; i < fake.rasters.size(); ++i) {
      if (reinterpret_cast<LWRasterID>(fake.rasters[i].get()) == r) {
        if (!fake.alive[i]) throw std::logic_error("raster destroyed twice");
        fake.alive[i] = false;
      }
    }
  };
  rasterFuncs.blitPanel = [](LWRasterID r, int srcX, int srcY, LWPanelID panel, int dstX, int dstY, int w, int h) {
    RasterFake& fake = current();
    const FakeRaster& raster = of(r);
    fake.blits.push_back(BlitCall{&raster, srcX, srcY, dstX, dstY, w, h});
    // The panel id is the panel buffer's own address.
    PixelBuffer& target = *reinterpret_cast<PixelBuffer*>(panel);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (raster.inside(srcX + i, srcY + j)) target.set(dstX + i, dstY + j, raster.at(srcX + i, srcY + j));
  };

  drawFuncs.textWidth = &textWidth;
  drawFuncs.dispMetrics = []() -> const LWDisplayMetrics* { return &current().metrics; };
  panelFuncs.drawFuncs = &drawFuncs;
  panelFuncs.globalFun = &RasterFake::global;
}

RasterFake::~RasterFake() { currentFake = nullptr; }

RasterFake& RasterFake::current() {
  if (currentFake == nullptr) throw std::logic_error("no RasterFake");
  return *currentFake;
}

void* RasterFake::global(const char* name, int) {
  RasterFake& fake = current();
  // Withholding the raster services makes this lookup return null, which is how a test denies
  // them.
  if (std::strcmp(name, LWRASTERFUNCS_GLOBAL) == 0) return fake.offerRaster ? &fake.rasterFuncs : nullptr;
  if (std::strcmp(name, LWPANELFUNCS_GLOBAL) == 0) return &fake.panelFuncs;
  // The mode argument is ignored, and any other name gives null.
  return nullptr;
}

int RasterFake::liveRasters() const {
  int n = 0;
  for (bool a : alive) n += a ? 1 : 0;
  return n;
}

// Finds the handle by comparing addresses with each raster in creation order.
FakeRaster& RasterFake::raster(LWRasterID id) {
  for (std::size_t i = 0; i < rasters.size(); ++i) {
    if (reinterpret_cast<LWRasterID>(rasters[i].get()) == id) {
      if (!alive[i]) throw std::logic_error("drawing on a destroyed raster");
      return *rasters[i];
    }
  }
  throw std::logic_error("unknown raster");
}

FakeRaster& RasterFake::lastRaster() {
  if (rasters.empty()) throw std::logic_error("no raster created");
  // Returns the newest raster even when it has been destroyed.
  return *rasters.back();
}
