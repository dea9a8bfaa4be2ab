#pragma once
// "LW Scene Info 3": facts about the loaded scene.

#include "host/lw_types.h"

inline constexpr const char* LWSCENEINFO_GLOBAL = "LW Scene Info 3";

struct LWSceneInfo {
  const char* (*name)();        // scene name; never null
  double (*framesPerSecond)();  // frames per second; never null
  LWFrame (*frameStart)();      // first frame of the scene's range; never null
  LWFrame (*frameEnd)();        // last frame of the scene's range; never null
};
