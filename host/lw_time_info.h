#pragma once
// "LW Time Info": the host's current time.

#include "host/lw_types.h"

inline constexpr const char* LWTIMEINFO_GLOBAL = "LW Time Info";

struct LWTimeInfo {
  LWTime (*time)();    // current time in seconds; never null
  LWFrame (*frame)();  // current frame; never null
};
