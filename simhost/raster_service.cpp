/*
 * Implements the RasterServices record. Free functions with the SDK signatures look up the current
 * host's RasterService and forward to it, so a call made while no host exists does nothing. The
 * service owns each raster as a PixelBuffer in a map keyed by that buffer's address, and this
 * address is the identifier the module holds. Drawing calls resolve the identifier through find,
 * which logs unknown ones, and then draw with the clipped PixelBuffer primitives. blitPanel copies
 * a raster into the framebuffer that the panel-target callback returns.
 */
#include "simhost/raster_service.h"

#include <algorithm>

#include "simhost/host.h"
#include "simhost/host_font.h"
#include "simhost/png_file.h"

namespace simhost {

namespace {

RasterService* service() {
  Host* h = Host::current();
  return h ? &h->rasters() : nullptr;
}

PixelBuffer* target(LWRasterID raster, const char* operation) {
  RasterService* s = service();
  return s ? s->find(raster, operation) : nullptr;
}

// Clamps the module's colour components, so 300 becomes 255 and -5 becomes 0.
std::uint8_t channel(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }
Rgb rgb(int r, int g, int b) { return {channel(r), channel(g), channel(b)}; }

void drawPixel(LWRasterID raster, int color, int x, int y) {
  if (PixelBuffer* p = target(raster, "drawPixel")) p->set(x, y, paletteColor(color));
}

void drawRGBPixel(LWRasterID raster, int r, int g, int b, int x, int y) {
  if (PixelBuffer* p = target(raster, "drawRGBPixel")) p->set(x, y, rgb(r, g, b));
}

void drawLine(LWRasterID raster, int color, int x1, int y1, int x2, int y2) {
  if (PixelBuffer* p = target(raster, "drawLine")) p->line(x1, y1, x2, y2, paletteColor(color));
}

void drawBox(LWRasterID raster, int color, int x, int y, int w, int h) {
  if (PixelBuffer* p = target(raster, "drawBox")) p->fill({x, y, w, h}, paletteColor(color));
}

void drawRGBBox(LWRasterID raster, int r, int g, int b, int x, int y, int w, int h) {
  if (PixelBuffer* p = target(raster, "drawRGBBox")) p->fill({x, y, w, h}, rgb(r, g, b));
}

void eraseBox(LWRasterID raster, int x, int y, int w, int h) {
  if (PixelBuffer* p = target(raster, "eraseBox")) p->fill({x, y, w, h}, hostColor(HostColor::Background));
}

void drawBorder(LWRasterID raster, int indent, int x, int y, int w, int h) {
  if (PixelBuffer* p = target(raster, "drawBorder")) p->etchedBorder(indent, x, y, w, h);
}

void drawText(LWRasterID raster, const char* text, int color, int x, int y) {
  // A null text draws nothing, but find has already run and logged an unknown raster.
  if (PixelBuffer* p = target(raster, "drawText"); p && text) HostFont::instance().draw(*p, text, paletteColor(color), x, y);
}

LWRasterID create(int w, int h, int /*flags*/) {
  RasterService* s = service();
  return s ? s->create(w, h) : nullptr;
}

void destroy(LWRasterID raster) {
  if (RasterService* s = service()) s->destroy(raster);
}

void blitPanel(LWRasterID raster, int srcX, int srcY, LWPanelID panel, int dstX, int dstY, int w, int h) {
  if (RasterService* s = service()) s->blit(raster, srcX, srcY, panel, dstX, dstY, w, h);
}

}  // namespace

RasterService::RasterService() {
  record_.drawPixel = drawPixel;
  record_.drawRGBPixel = drawRGBPixel;
  record_.drawLine = drawLine;
  record_.drawBox = drawBox;
  record_.drawRGBBox = drawRGBBox;
  record_.eraseBox = eraseBox;
  record_.drawBorder = drawBorder;
  record_.drawText = drawText;
  // These names are qualified so that they pick the free functions of this file and not the
  // members with the same names.
  record_.create = simhost::create;
  record_.destroy = simhost::destroy;
  record_.blitPanel = blitPanel;
}

LWRasterID RasterService::create(int w, int h) {
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
  // A new raster shows the panel background, as an erased one does.
  auto picture = std::make_unique<PixelBuffer>(w, h, hostColor(HostColor::Background));
  // The buffer's address serves as the identifier: it stays fixed while the unique_ptr lives in
  // the map, and no two live rasters can share it.
  auto id = reinterpret_cast<LWRasterID>(picture.get());
  rasters_[id] = std::move(picture);
  // created_ counts every successful create and is never lowered by destroy, unlike liveCount.
  ++created_;
  return id;
}

void RasterService::destroy(LWRasterID raster) {
  if (!raster) return;  // destroying nothing is allowed, as free(NULL) is
  // Destroying the same raster twice logs on the second call.
  if (rasters_.erase(raster) == 0)
    if (Host* h = Host::current()) h->log("module", "RasterServices: destroy of a raster that does not exist");
}

PixelBuffer* RasterService::find(LWRasterID raster, const char* operation) {
  auto it = rasters_.find(raster);
  if (it != rasters_.end()) return it->second.get();
  if (Host* h = Host::current()) h->log("module", std::string("RasterServices: ") + operation + " on a raster that does not exist");
  return nullptr;
}

const PixelBuffer* RasterService::pixels(LWRasterID raster) const {
  auto it = rasters_.find(raster);
  return it == rasters_.end() ? nullptr : it->second.get();
}

void RasterService::blit(LWRasterID raster, int srcX, int srcY, LWPanelID panel, int dstX, int dstY, int w, int h) {
  PixelBuffer* source = find(raster, "blitPanel");
  if (!source) return;
  // When a host exists and panelDrawingAllowed refuses the panel, nothing is drawn.
  if (Host* host = Host::current(); host && !host->panelDrawingAllowed(panel, "blitPanel")) return;
  // With no panel target set, every blit is logged as going to a missing panel.
  PixelBuffer* destination = panelTarget_ ? panelTarget_(panel) : nullptr;
  if (!destination) {
    if (Host* host = Host::current()) host->log("module", "RasterServices: blitPanel to a panel that does not exist");
    return;
  }
  // Clipping against both pictures is left to PixelBuffer::blit, so coordinates are passed through
  // unchanged.
  destination->blit(*source, srcX, srcY, dstX, dstY, w, h);
}

bool RasterService::writePng(LWRasterID raster, const std::string& path, std::string* error) const {
  // pixels() is used here instead of find(), so an unknown raster only fills *error and is not
  // logged.
  const PixelBuffer* p = pixels(raster);
  if (!p) {
    if (error) *error = path + ": cannot write: no such raster";
    return false;
  }
  return simhost::writePng(*p, path, error);
}

}  // namespace simhost
