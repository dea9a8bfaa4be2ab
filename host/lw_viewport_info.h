#pragma once
// "LW Viewport Info": the views of the layout window.

#include "host/lw_types.h"

inline constexpr const char* LWVIEWPORTINFO_GLOBAL = "LW Viewport Info";

// View types: 1 to 6 orthographic, 7 to 9 with perspective.
enum LWViewType : int {
  LVVIEWT_NONE = 0,
  LVVIEWT_TOP = 1,
  LVVIEWT_BOTTOM = 2,
  LVVIEWT_BACK = 3,
  LVVIEWT_FRONT = 4,
  LVVIEWT_RIGHT = 5,
  LVVIEWT_LEFT = 6,
  LVVIEWT_PERSPECTIVE = 7,
  LVVIEWT_LIGHT = 8,
  LVVIEWT_CAMERA = 9,
};

struct LWViewportInfo {
  int (*numViewports)();                     // number of views; never null
  int (*type)(int view);                     // LWViewType of a view, 0 for an unknown view; never null
  void (*pos)(int view, LWDVector position);  // eye position in world coordinates; never null
  // 3x3 view transform, row by row (rows: right, up, forward, each scaled by
  // world units per pixel). Never null.
  void (*xfrm)(int view, double matrix[9]);
};
