#pragma once
// What tells the two handler servers apart inside the shared instance base.

#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_displacement.h"
#include "host/server_info.h"

// The spline object: a custom object that draws itself in the views.
struct CustomObjectServer {
  using Handler = LWCustomObjHandler;
  using Access = const LWCustomObjAccess;
  static constexpr const ServerInfo& info = kSplineObjectInfo;
  static constexpr bool hasDrawContext = true;
  static constexpr unsigned int initialFlags = LWCOF_SCHEMA_OK | LWCOF_VIEWPORT_INDEX | LWCOF_NO_DEPTH_BUFFER;
};

// The deformer: a displacement server that moves mesh points.
struct DisplacementServer {
  using Handler = LWDisplacementHandler;
  using Access = LWDisplacementAccess;
  static constexpr const ServerInfo& info = kDeformerInfo;
  static constexpr bool hasDrawContext = false;
  // The host takes one of LWDMF_WORLD and LWDMF_BEFOREBONES, never both.
  static constexpr unsigned int initialFlags = LWDMF_WORLD;
};
