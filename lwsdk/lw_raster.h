#pragma once
// "RasterServices": off-screen pixel buffers that self-drawn controls render
// into and then copy onto a panel.

#include "lwsdk/lw_panel.h"

inline constexpr const char* LWRASTERFUNCS_GLOBAL = "RasterServices";

struct LWRasterOpaque;
using LWRasterID = LWRasterOpaque*;

// Coordinates are raster pixels; colours RGB (0-255) or host palette indices.
// Drawing outside the raster is clipped. Every function is never null.
struct LWRasterFuncs {
  void (*drawPixel)(LWRasterID raster, int color, int x, int y);
  void (*drawRGBPixel)(LWRasterID raster, int r, int g, int b, int x, int y);
  void (*drawLine)(LWRasterID raster, int color, int x1, int y1, int x2, int y2);
  void (*drawBox)(LWRasterID raster, int color, int x, int y, int w, int h);
  void (*drawRGBBox)(LWRasterID raster, int r, int g, int b, int x, int y, int w, int h);
  void (*eraseBox)(LWRasterID raster, int x, int y, int w, int h);  // to the panel background
  // Etched border; a height of 0 draws an etched horizontal line.
  void (*drawBorder)(LWRasterID raster, int indent, int x, int y, int w, int h);
  void (*drawText)(LWRasterID raster, const char* text, int color, int x, int y);  // text is CP932
  LWRasterID (*create)(int w, int h, int flags);  // flags 0; null on failure
  void (*destroy)(LWRasterID raster);
  // Copies a w x h area from (srcX, srcY) of the raster to (dstX, dstY) of the panel.
  void (*blitPanel)(LWRasterID raster, int srcX, int srcY, LWPanelID panel, int dstX, int dstY, int w, int h);
};

static_assert(sizeof(LWRasterFuncs) == lwAbi(44, 88));
static_assert(offsetof(LWRasterFuncs, drawRGBPixel) == lwAbi(4, 8));
static_assert(offsetof(LWRasterFuncs, drawText) == lwAbi(28, 56));
static_assert(offsetof(LWRasterFuncs, create) == lwAbi(32, 64));
static_assert(offsetof(LWRasterFuncs, blitPanel) == lwAbi(40, 80));

// Host palette indices that controls draw with.
enum LWPaletteColor : int {
  LWP_NORMAL = 4139,       // normal text
  LWP_BASELINE = 4140,     // tab strip base line in box style
  LWP_DISABLED = 4143,     // text of disabled list cells
  LWP_FILL = 4146,         // progress fill; pressed caption of a style-1 button
  LWP_PRESSED3 = 4164,     // pressed caption of a style-3 button
  LWP_PRESSED = 4170,      // pressed caption of style-0 and style-2 buttons
  LWP_SHADOW_TEXT = 4177,  // shadowed text, at the position
  LWP_SHADOW_LIGHT = 4179, // shadowed text, one pixel right and down
};
