#pragma once
// The host's current time and frame rate. "LW Time Info" and "LW Scene Info 3"
// are data records holding the values of the moment they were looked up, so
// each question looks the record up again.

#include "host/host_globals.h"
#include "lwsdk/lw_scene_info.h"
#include "lwsdk/lw_time_info.h"

// Current time in seconds; 0 without the global function or "LW Time Info".
inline LWTime hostTime(GlobalFunc global) {
  const auto* info = lookUpRecord<LWTimeInfo>(global, LWTIMEINFO_GLOBAL);
  return info != nullptr ? info->time : 0.0;
}

// Frames per second; 0 without the global function or "LW Scene Info 3".
inline double hostFramesPerSecond(GlobalFunc global) {
  const auto* info = lookUpRecord<LWSceneInfo>(global, LWSCENEINFO_GLOBAL);
  return info != nullptr ? info->framesPerSecond : 0.0;
}
