#pragma once
// "LW Scene Info 3": facts about the loaded scene. A data record: its fields
// hold the values current when the global was looked up, so a reader looks it
// up again before each use.

#include "lwsdk/lw_types.h"

inline constexpr const char* LWSCENEINFO_GLOBAL = "LW Scene Info 3";

struct LWSceneInfo {
  const char* name;        // scene name
  const char* filename;    // scene file
  int numPoints;           // points of every object
  int numPolygons;         // polygons of every object
  int renderType;
  int renderOpts;
  LWFrame frameStart;      // first frame of the scene's range
  LWFrame frameEnd;        // last frame of the scene's range
  LWFrame frameStep;
  double framesPerSecond;  // frames per second
  int frameWidth;
  int frameHeight;
  double pixelAspect;
  int minSamplesPerPixel;
  int maxSamplesPerPixel;
  int limitedRegion[4];
  int recursionDepth;
  LWItemID (*renderCamera)(LWTime time);  // the record's one function; may be null
  int numThreads;
  const char* animFilename;
  const char* RGBPrefix;
  const char* alphaPrefix;
};

static_assert(sizeof(LWSceneInfo) == lwAbi(112, 144));
static_assert(offsetof(LWSceneInfo, filename) == lwAbi(4, 8));
static_assert(offsetof(LWSceneInfo, frameStart) == lwAbi(24, 32));
static_assert(offsetof(LWSceneInfo, frameEnd) == lwAbi(28, 36));
static_assert(offsetof(LWSceneInfo, framesPerSecond) == lwAbi(40, 48));
static_assert(offsetof(LWSceneInfo, limitedRegion) == lwAbi(72, 80));
static_assert(offsetof(LWSceneInfo, renderCamera) == lwAbi(92, 104));
static_assert(offsetof(LWSceneInfo, numThreads) == lwAbi(96, 112));
static_assert(offsetof(LWSceneInfo, alphaPrefix) == lwAbi(108, 136));
