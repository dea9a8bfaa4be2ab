#pragma once
// Custom-object server ("CustomObjHandler"): an item that draws itself in the
// viewports. The access record is valid only during one evaluate call.

#include <cstddef>
#include <type_traits>

#include "lwsdk/lw_handler.h"

inline constexpr const char* LWCUSTOMOBJ_HCLASS = "CustomObjHandler";
inline constexpr const char* LWCUSTOMOBJ_ICLASS = "CustomObjInterface";

// Coordinate-system codes of LWCustomObjAccess::line.
enum LWCustomObjCoords : int {
  LWCSYS_WORLD = 0,   // world coordinates
  LWCSYS_OBJECT = 1,  // the item's own coordinates
  LWCSYS_ICON = 2,    // the item's coordinates at a fixed screen size
};

// LWCustomObjAccess::view unless the handler's flags hold LWCOF_VIEWPORT_INDEX.
enum LWCustomObjView : int {
  LWVIEW_ZY = 0,      // right or left
  LWVIEW_XZ = 1,      // top or bottom
  LWVIEW_XY = 2,      // front or back
  LWVIEW_PERSP = 3,
  LWVIEW_LIGHT = 4,
  LWVIEW_CAMERA = 5,
  LWVIEW_SCHEMA = 6,  // only for handlers whose flags hold LWCOF_SCHEMA_OK
};

// Bits of LWCustomObjAccess::flags.
inline constexpr int LWCOFL_SELECTED = 1;  // the item is selected

// Line patterns of setPattern.
enum LWLinePattern : int { LWLPAT_SOLID = 0, LWLPAT_DOT = 1, LWLPAT_DASH = 2, LWLPAT_LONGDOT = 3 };

// Text justification of text.
enum LWTextJustify : int { LWJUST_LEFT = 0, LWJUST_CENTER = 1, LWJUST_RIGHT = 2 };

// Bits the handler's flags return. The last two came with 7.5; a 7.0 host
// always passes an LWVIEW_ code.
inline constexpr unsigned int LWCOF_SCHEMA_OK = 1;        // draw in the schematic view too
inline constexpr unsigned int LWCOF_VIEWPORT_INDEX = 2;   // view is a viewport number, not an LWVIEW_ code
inline constexpr unsigned int LWCOF_NO_DEPTH_BUFFER = 4;  // draw over everything

// Given to evaluate once per view that shows the item. Every function takes
// dispData first and is never null.
struct LWCustomObjAccess {
  int view;        // view number (an index of "LW Viewport Info" with LWCOF_VIEWPORT_INDEX)
  int flags;       // LWCOFL_* bits
  void* dispData;  // host's drawing context
  void (*setColor)(void* dispData, float rgba[4]);  // colour of the following drawing
  void (*setPattern)(void* dispData, int linePattern);
  void (*setTexture)(void* dispData, int size, unsigned char* rgba);
  void (*setUVs)(void* dispData, double uv0[2], double uv1[2], double uv2[2], double uv3[2]);
  void (*point)(void* dispData, double p[3], int csys);
  // Draws a line from a to b in the given coordinate system (LWCSYS_*).
  void (*line)(void* dispData, double a[3], double b[3], int csys);
  void (*triangle)(void* dispData, double a[3], double b[3], double c[3], int csys);
  void (*quad)(void* dispData, double a[3], double b[3], double c[3], double d[3], int csys);
  void (*circle)(void* dispData, double centre[3], double radius, int csys);
  void (*text)(void* dispData, double p[3], const char* text, int just, int csys);
  LWDVector viewPos;  // eye position
  LWDVector viewDir;  // view direction
};

// Custom-object handler: filled by the handler activation.
struct LWCustomObjHandler {
  LWInstanceFuncs* inst;  // host-owned; activation fills its entries
  LWItemFuncs* item;      // host-owned; activation fills its entries
  LWRenderFuncs* rend;    // host-owned; activation fills its entries
  void (*evaluate)(LWInstance inst, const LWCustomObjAccess* access);  // draw into one view; may be null
  unsigned int (*flags)(LWInstance inst);                              // drawing flags; may be null
};

static_assert(std::is_standard_layout_v<LWCustomObjAccess>);
static_assert(sizeof(LWCustomObjAccess) == lwAbi(104, 144));
static_assert(offsetof(LWCustomObjAccess, flags) == lwAbi(4, 4));
static_assert(offsetof(LWCustomObjAccess, dispData) == lwAbi(8, 8));
static_assert(offsetof(LWCustomObjAccess, setColor) == lwAbi(12, 16));
static_assert(offsetof(LWCustomObjAccess, line) == lwAbi(32, 56));
static_assert(offsetof(LWCustomObjAccess, text) == lwAbi(48, 88));
static_assert(offsetof(LWCustomObjAccess, viewPos) == lwAbi(56, 96));
static_assert(offsetof(LWCustomObjAccess, viewDir) == lwAbi(80, 120));
static_assert(sizeof(LWCustomObjHandler) == lwAbi(20, 40));
static_assert(offsetof(LWCustomObjHandler, rend) == lwAbi(8, 16));
static_assert(offsetof(LWCustomObjHandler, evaluate) == lwAbi(12, 24));
static_assert(offsetof(LWCustomObjHandler, flags) == lwAbi(16, 32));
