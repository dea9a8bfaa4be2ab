#pragma once
// Displacement server ("DisplacementHandler"): moves the points of a mesh
// object, one evaluate call per point. The host promises neither the order of
// the points nor a newTime before every pass; each call names its point.

#include <cstddef>
#include <type_traits>

#include "lwsdk/lw_handler.h"
#include "lwsdk/lw_object_info.h"

inline constexpr const char* LWDISPLACEMENT_HCLASS = "DisplacementHandler";
inline constexpr const char* LWDISPLACEMENT_ICLASS = "DisplacementInterface";

// Bits returned by LWDisplacementHandler::flags.
inline constexpr unsigned int LWDMF_WORLD = 1;        // source is in world coordinates
inline constexpr unsigned int LWDMF_BEFOREBONES = 2;  // evaluate before bones act

// Given to evaluate once per point.
struct LWDisplacementAccess {
  LWDVector oPos;     // undeformed position, object coordinates
  LWDVector source;   // current position (world when LWDMF_WORLD); the server replaces it
  LWPntID point;      // the point's identifier in info
  LWMeshInfo* info;   // the mesh being deformed; valid during the call
};

// Displacement handler: same shape as LWCustomObjHandler.
struct LWDisplacementHandler {
  LWInstanceFuncs* inst;  // host-owned; activation fills its entries
  LWItemFuncs* item;      // host-owned; activation fills its entries
  LWRenderFuncs* rend;    // host-owned; activation fills its entries
  void (*evaluate)(LWInstance inst, LWDisplacementAccess* access);  // move one point; may be null
  unsigned int (*flags)(LWInstance inst);                           // LWDMF_* bits; may be null
};

static_assert(std::is_standard_layout_v<LWDisplacementAccess>);
static_assert(sizeof(LWDisplacementAccess) == lwAbi(56, 64));
static_assert(offsetof(LWDisplacementAccess, source) == lwAbi(24, 24));
static_assert(offsetof(LWDisplacementAccess, point) == lwAbi(48, 48));
static_assert(offsetof(LWDisplacementAccess, info) == lwAbi(52, 56));
static_assert(sizeof(LWDisplacementHandler) == lwAbi(20, 40));
static_assert(offsetof(LWDisplacementHandler, evaluate) == lwAbi(12, 24));
static_assert(offsetof(LWDisplacementHandler, flags) == lwAbi(16, 32));
