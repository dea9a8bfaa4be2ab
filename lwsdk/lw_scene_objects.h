#pragma once
// "Scene Objects 4": facts about the scene's objects as a whole; here the
// vertex maps of every mesh in the scene, listed by type. Every function is
// never null.

#include "lwsdk/lw_object_info.h"

inline constexpr const char* LWSCENEOBJECTS_GLOBAL = "Scene Objects 4";

struct LWObjectFuncs {
  int (*numObjects)();
  const char* (*filename)(int obj);
  int (*maxLayers)(int obj);
  int (*layerExists)(int obj, int layer);
  void (*pivotPoint)(int obj, int layer, LWFVector pos);
  LWMeshInfo* (*layerMesh)(int obj, int layer);
  int (*numVMaps)(LWID type);                    // vertex maps of that type over all meshes (0: every type)
  const char* (*vmapName)(LWID type, int index);  // name of the index-th such map, null out of range
  int (*vmapDim)(LWID type, int index);
  LWID (*vmapType)(int index);
  const char* (*layerName)(int obj, int layer);
  int (*layerVis)(int obj, int layer);
  const char* (*userName)(int obj);
  const char* (*refName)(int obj);
};

static_assert(sizeof(LWObjectFuncs) == lwAbi(56, 112));
static_assert(offsetof(LWObjectFuncs, numVMaps) == lwAbi(24, 48));
static_assert(offsetof(LWObjectFuncs, vmapName) == lwAbi(28, 56));
static_assert(offsetof(LWObjectFuncs, refName) == lwAbi(52, 104));
