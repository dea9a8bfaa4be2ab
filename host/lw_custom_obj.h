#pragma once
// Custom-object server ("CustomObjHandler"): an item that draws itself in the
// viewports. The access record is valid only during one evaluate call.

#include <cstddef>
#include <type_traits>

#include "host/lw_handler.h"

inline constexpr const char* LWCUSTOMOBJ_HCLASS = "CustomObjHandler";
inline constexpr const char* LWCUSTOMOBJ_ICLASS = "CustomObjInterface";

// Coordinate-system codes of LWCustomObjAccess::line.
enum LWCustomObjCoords : int {
  LWCSYS_WORLD = 0,   // world coordinates
  LWCSYS_OBJECT = 1,  // the item's own coordinates
  LWCSYS_ICON = 2,    // the item's coordinates at a fixed screen size
};

// Bits of LWCustomObjAccess::flags.
inline constexpr int LWCOFL_SELECTED = 1;  // the item is selected

// Given to evaluate once per view that shows the item.
struct LWCustomObjAccess {
  int view;        // view number (an index of "LW Viewport Info")
  int flags;       // LWCOFL_* bits
  void* dispData;  // host's drawing context; first argument of every call below
  void (*setColor)(void* dispData, const float rgba[4]);  // colour of the following lines; never null
  // Draws a line from a to b in the given coordinate system (LWCSYS_*). Never null.
  void (*line)(void* dispData, const double a[3], const double b[3], int csys);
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
static_assert(offsetof(LWCustomObjAccess, flags) == 4);
static_assert(offsetof(LWCustomObjAccess, dispData) == 8);
static_assert(offsetof(LWCustomObjAccess, line) == 8 + 2 * sizeof(void*));
static_assert(sizeof(LWCustomObjHandler) == 5 * sizeof(void*));
static_assert(offsetof(LWCustomObjHandler, evaluate) == 3 * sizeof(void*));
