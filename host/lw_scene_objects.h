#pragma once
// "Scene Objects 4": facts about the scene's objects as a whole; here the
// vertex maps of every mesh in the scene, listed by type.

#include "host/lw_object_info.h"

inline constexpr const char* LWSCENEOBJECTS_GLOBAL = "Scene Objects 4";

struct LWSceneObjectFuncs {
  int (*numVMaps)(LWID type);                    // vertex maps of that type over all meshes; never null
  const char* (*vmapName)(LWID type, int index);  // name of the index-th such map, null out of range; never null
};
