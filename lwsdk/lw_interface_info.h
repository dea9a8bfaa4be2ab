#pragma once
// "LW Interface Info 3": the user's current selection and the interface's
// settings. A mixed record of data fields and functions; the data holds what
// was current when the global was looked up, so a reader looks it up again
// before each use.

#include "lwsdk/lw_types.h"

inline constexpr const char* LWINTERFACEINFO_GLOBAL = "LW Interface Info 3";

struct LWInterfaceInfo {
  LWTime curTime;                         // current time
  // Selected items in selection order, ended by 0; valid until the selection
  // changes. May be null (nothing selected).
  const LWItemID* selItems;
  unsigned int (*itemFlags)(LWItemID item);
  int previewStart;
  int previewEnd;
  int previewStep;
  int dynaUpdate;
  void (*schemaPos)(LWItemID item, double* x, double* y);
  int (*itemVis)(LWItemID item);
  unsigned int displayFlags;
  unsigned int generalFlags;
  int boxThreshold;
  int (*itemColor)(LWItemID item);
  int alertLevel;
  int autoKeyCreate;
};

static_assert(sizeof(LWInterfaceInfo) == lwAbi(64, 88));
static_assert(offsetof(LWInterfaceInfo, selItems) == lwAbi(8, 8));
static_assert(offsetof(LWInterfaceInfo, itemFlags) == lwAbi(12, 16));
static_assert(offsetof(LWInterfaceInfo, schemaPos) == lwAbi(32, 40));
static_assert(offsetof(LWInterfaceInfo, displayFlags) == lwAbi(40, 56));
static_assert(offsetof(LWInterfaceInfo, itemColor) == lwAbi(52, 72));
static_assert(offsetof(LWInterfaceInfo, autoKeyCreate) == lwAbi(60, 84));

// From 8.0 ("LW Interface Info 4" and later names) two functions sit before
// alertLevel, which moves to 96 (W64); everything before them stays.
// Later generations append after autoKeyCreate.
struct LWInterfaceInfoV4 {
  LWTime curTime;
  const LWItemID* selItems;
  unsigned int (*itemFlags)(LWItemID item);
  int previewStart;
  int previewEnd;
  int previewStep;
  int dynaUpdate;
  void (*schemaPos)(LWItemID item, double* x, double* y);
  int (*itemVis)(LWItemID item);
  unsigned int displayFlags;
  unsigned int generalFlags;
  int boxThreshold;
  int (*itemColor)(LWItemID item);
  void (*setItemColorIndex)(LWItemID item, int color);
  void (*setItemColorCustom)(LWItemID item, double* color);
  int alertLevel;
  int autoKeyCreate;
};
static_assert(offsetof(LWInterfaceInfoV4, selItems) == offsetof(LWInterfaceInfo, selItems));
static_assert(offsetof(LWInterfaceInfoV4, itemColor) == offsetof(LWInterfaceInfo, itemColor));
static_assert(offsetof(LWInterfaceInfoV4, setItemColorIndex) == lwAbi(56, 80));
static_assert(offsetof(LWInterfaceInfoV4, alertLevel) == lwAbi(64, 96));
static_assert(sizeof(LWInterfaceInfoV4) == lwAbi(72, 104));
