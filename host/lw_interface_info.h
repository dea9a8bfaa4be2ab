#pragma once
// "LW Interface Info 3": the user's current selection.

#include "host/lw_types.h"

inline constexpr const char* LWINTERFACEINFO_GLOBAL = "LW Interface Info 3";

struct LWInterfaceInfo {
  // Selected items in selection order, ended by 0; valid until the selection
  // changes. Never null (an empty selection is a lone 0).
  const LWItemID* (*selectedItems)();
};
