#pragma once
// "LW Viewport Info": the views of the layout window.

#include "lwsdk/lw_types.h"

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
  LVVIEWT_SCHEMATIC = 10,
};

// Bits of LWViewportInfo::flags.
inline constexpr unsigned int LWVIEWF_CENTER = 1;
inline constexpr unsigned int LWVIEWF_WEIGHTSHADE = 2;
inline constexpr unsigned int LWVIEWF_XRAY = 4;

// A mixed record: the number of views is a data field, the rest functions.
struct LWViewportInfo {
  int numViewports;                              // number of views
  int (*type)(int view);                         // LWViewType of a view, 0 for an unknown view; never null
  unsigned int (*flags)(int view);               // LWVIEWF_* bits; never null
  void (*pos)(int view, LWDVector position);     // eye position in world coordinates; never null
  // 3x3 view transform, row by row (rows: right, up, forward, each scaled by
  // world units per pixel). Never null.
  void (*xfrm)(int view, double matrix[9]);
  void (*clip)(int view, double* hither, double* yon);                   // clipping distances; never null
  void (*rect)(int view, int* left, int* top, int* width, int* height);  // place in the window; never null
};

static_assert(sizeof(LWViewportInfo) == lwAbi(28, 56));
static_assert(offsetof(LWViewportInfo, type) == lwAbi(4, 8));
static_assert(offsetof(LWViewportInfo, flags) == lwAbi(8, 16));
static_assert(offsetof(LWViewportInfo, pos) == lwAbi(12, 24));
static_assert(offsetof(LWViewportInfo, xfrm) == lwAbi(16, 32));
static_assert(offsetof(LWViewportInfo, rect) == lwAbi(24, 48));
