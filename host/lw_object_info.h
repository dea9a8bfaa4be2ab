#pragma once
// "LW Object Info 4": mesh objects, their points and vertex maps.

#include <cstdint>

#include "host/lw_types.h"

inline constexpr const char* LWOBJECTINFO_GLOBAL = "LW Object Info 4";

// Four-character code, first character in the highest byte.
using LWID = std::uint32_t;
constexpr LWID lwId(char a, char b, char c, char d) {
  return (static_cast<LWID>(static_cast<unsigned char>(a)) << 24) |
         (static_cast<LWID>(static_cast<unsigned char>(b)) << 16) |
         (static_cast<LWID>(static_cast<unsigned char>(c)) << 8) |
         static_cast<LWID>(static_cast<unsigned char>(d));
}
inline constexpr LWID LWVMAP_WGHT = lwId('W', 'G', 'H', 'T');  // weight maps
static_assert(LWVMAP_WGHT == 0x57474854);

struct LWPntOpaque;
using LWPntID = LWPntOpaque*;      // a mesh point; 0 = none
struct LWVMapOpaque;
using LWVMapID = LWVMapOpaque*;    // a vertex map; stays valid after the mesh info that found it is released

// One snapshot of an object's mesh, made by LWObjectInfo::meshInfo.
struct LWMeshInfo {
  void* priv;                                     // host's data
  void (*destroy)(LWMeshInfo* mesh);              // releases this record; may be null (nothing to release)
  int (*numPoints)(LWMeshInfo* mesh);             // number of points; never null
  LWPntID (*pointAt)(LWMeshInfo* mesh, int index);  // index-th point in evaluation order, 0 out of range; never null
  void (*basePos)(LWMeshInfo* mesh, LWPntID point, LWFVector pos);  // undeformed position; never null
  LWVMapID (*vmapLookup)(LWMeshInfo* mesh, LWID type, const char* name);  // map by type and name, or 0; never null
  int (*vmapDim)(LWMeshInfo* mesh, LWVMapID vmap);  // values per point (1 for weights), 0 for an unknown map; never null
  // Copies the point's values in the map into values (vmapDim floats); 0 when
  // the point has none (values untouched), else 1. Never null.
  int (*vmapGet)(LWMeshInfo* mesh, LWVMapID vmap, LWPntID point, float* values);
};

struct LWObjectInfo {
  int (*numPoints)(LWItemID object);  // points of an object's mesh, 0 for non-meshes; never null
  // Mesh information of an object (frozen != 0: after subdivision), or null
  // when it has no mesh. Release it through its destroy. Never null.
  LWMeshInfo* (*meshInfo)(LWItemID object, int frozen);
};
