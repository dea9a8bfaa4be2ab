#pragma once
// What the spline object needs to draw into the host's views.

#include "host/host_globals.h"
#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_types.h"
#include "lwsdk/lw_viewport_info.h"

inline constexpr const char* LWIMAGELIST_GLOBAL = "LW Image List 3";

struct DrawContext {
  GlobalFunc global = nullptr;               // the host global lookup
  const LWCustomObjAccess* access = nullptr;  // the record of the current evaluate; null before the first
  LWViewportInfo* viewportInfo = nullptr;    // "LW Viewport Info"; may be null
  void* imageList = nullptr;                 // "LW Image List 3"; kept for drawing code, may be null

  // All four stay null without a global function.
  static DrawContext lookUp(GlobalFunc global) {
    DrawContext context;
    if (global != nullptr) {
      context.global = global;
      context.viewportInfo = static_cast<LWViewportInfo*>(lookUpGlobal(global, LWVIEWPORTINFO_GLOBAL));
      context.imageList = lookUpGlobal(global, LWIMAGELIST_GLOBAL);
    }
    return context;
  }
};

// Stands in for the draw context of a server that does not draw.
struct NoDrawContext {};
