#pragma once
// "RasterServices": off-screen RGB pictures that self-drawn controls render
// into and then copy onto a panel. Every primitive clips to the raster; a
// call on a raster that does not exist (never made or already destroyed) is
// logged as a module fault and does nothing.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "lwsdk/lw_raster.h"
#include "simhost/pixel_buffer.h"

namespace simhost {

class RasterService {
 public:
  // Rasters larger than this on either side are refused (create returns null).
  static constexpr int kMaxSide = 8192;

  RasterService();
  const LWRasterFuncs* record() const { return &record_; }

  // Where blitPanel draws: the framebuffer of a panel, or null for none.
  using PanelTarget = std::function<PixelBuffer*(LWPanelID)>;
  void setPanelTarget(PanelTarget target) { panelTarget_ = std::move(target); }

  // --- what tests read ---
  // The pixels of a live raster, or null.
  const PixelBuffer* pixels(LWRasterID raster) const;
  std::size_t liveCount() const { return rasters_.size(); }
  int createdCount() const { return created_; }
  bool writePng(LWRasterID raster, const std::string& path, std::string* error = nullptr) const;

  // --- what the record's functions do (also callable from tests) ---
  LWRasterID create(int w, int h);
  void destroy(LWRasterID raster);
  PixelBuffer* find(LWRasterID raster, const char* operation);
  void blit(LWRasterID raster, int srcX, int srcY, LWPanelID panel, int dstX, int dstY, int w, int h);

 private:
  LWRasterFuncs record_{};
  std::map<LWRasterID, std::unique_ptr<PixelBuffer>> rasters_;
  int created_ = 0;
  PanelTarget panelTarget_;
};

}  // namespace simhost
