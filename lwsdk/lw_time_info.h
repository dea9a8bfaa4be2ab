#pragma once
// "LW Time Info": the host's current time. A data record holding the values
// current when the global was looked up; a reader looks it up before each use.

#include "lwsdk/lw_types.h"

inline constexpr const char* LWTIMEINFO_GLOBAL = "LW Time Info";

struct LWTimeInfo {
  LWTime time;    // current time in seconds
  LWFrame frame;  // current frame
};

static_assert(sizeof(LWTimeInfo) == lwAbi(16, 16));
static_assert(offsetof(LWTimeInfo, time) == 0);
static_assert(offsetof(LWTimeInfo, frame) == lwAbi(8, 8));
