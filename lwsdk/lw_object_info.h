#pragma once
// "LW Object Info 4": mesh objects, their points and vertex maps.

#include "lwsdk/lw_types.h"

inline constexpr const char* LWOBJECTINFO_GLOBAL = "LW Object Info 4";

inline constexpr LWID LWVMAP_WGHT = lwId('W', 'G', 'H', 'T');  // weight maps
static_assert(LWVMAP_WGHT == 0x57474854);

struct LWPntOpaque;
using LWPntID = LWPntOpaque*;      // a mesh point; 0 = none
struct LWPolOpaque;
using LWPolID = LWPolOpaque*;      // a mesh polygon
struct LWVMapOpaque;
using LWVMapID = LWVMapOpaque*;    // a vertex map (the host's `void *`)
struct LWTextureOpaque;
using LWTextureID = LWTextureOpaque*;

// Polygon type of a plain face (polType), and the tag type of surface names (polTag).
inline constexpr LWID LWPOLTYPE_FACE = lwId('F', 'A', 'C', 'E');
inline constexpr LWID LWPTAG_SURF = lwId('S', 'U', 'R', 'F');

// Callbacks of scanPoints / scanPolys: (data, element) -> non-zero stops the scan.
using LWPntScanFunc = int (*)(void* data, LWPntID point);
using LWPolScanFunc = int (*)(void* data, LWPolID polygon);

// One snapshot of an object's mesh, made by LWObjectInfo::meshInfo. Every
// function takes the record itself first.
struct LWMeshInfo {
  void* priv;                                     // host's data
  void (*destroy)(LWMeshInfo* mesh);              // releases this record; may be null (nothing to release)
  int (*numPoints)(LWMeshInfo* mesh);             // number of points; never null
  int (*numPolygons)(LWMeshInfo* mesh);
  // Calls cb for every point in the mesh's order until it returns non-zero; that value, else 0. Never null.
  int (*scanPoints)(LWMeshInfo* mesh, LWPntScanFunc cb, void* data);
  int (*scanPolys)(LWMeshInfo* mesh, LWPolScanFunc cb, void* data);
  void (*pntBasePos)(LWMeshInfo* mesh, LWPntID point, LWFVector pos);   // undeformed position; never null
  void (*pntOtherPos)(LWMeshInfo* mesh, LWPntID point, LWFVector pos);  // position after morphs
  LWVMapID (*pntVLookup)(LWMeshInfo* mesh, LWID type, const char* name);  // map by type and name, or 0; never null
  int (*pntVSelect)(LWMeshInfo* mesh, LWVMapID vmap);              // selects a map for pntVGet; its dimension
  int (*pntVGet)(LWMeshInfo* mesh, LWPntID point, float* values);  // the selected map's values; 0 when unmapped
  LWID (*polType)(LWMeshInfo* mesh, LWPolID polygon);
  int (*polSize)(LWMeshInfo* mesh, LWPolID polygon);
  LWPntID (*polVertex)(LWMeshInfo* mesh, LWPolID polygon, int index);
  const char* (*polTag)(LWMeshInfo* mesh, LWPolID polygon, LWID tagType);
  int (*pntVPGet)(LWMeshInfo* mesh, LWPntID point, LWPolID polygon, float* values);
  unsigned int (*polFlags)(LWMeshInfo* mesh, LWPolID polygon);
  // Copies the point's values in the map into values (the map's dimension of
  // floats); 0 when the point has none (values untouched), else non-zero. Never null.
  int (*pntVIDGet)(LWMeshInfo* mesh, LWPntID point, float* values, LWVMapID vmap);
  int (*pntVPIDGet)(LWMeshInfo* mesh, LWPntID point, LWPolID polygon, float* values, LWVMapID vmap);
};

// Every function is never null.
struct LWObjectInfo {
  const char* (*filename)(LWItemID object);
  int (*numPoints)(LWItemID object);  // points of an object's mesh, 0 for non-meshes
  int (*numPolygons)(LWItemID object);
  unsigned int (*shadowOpts)(LWItemID object);
  double (*dissolve)(LWItemID object, LWTime time);
  // Mesh information of an object (frozen != 0: after subdivision), or null
  // when it has no mesh. Release it through its destroy.
  LWMeshInfo* (*meshInfo)(LWItemID object, int frozen);
  unsigned int (*flags)(LWItemID object);
  double (*fog)(LWItemID object, LWTime time);
  LWTextureID (*dispMap)(LWItemID object);
  LWTextureID (*clipMap)(LWItemID object);
  void (*patchLevel)(LWItemID object, int* display, int* render);
  void (*metaballRes)(LWItemID object, double* display, double* render);
  LWItemID (*boneSource)(LWItemID object);
  LWItemID (*morphTarget)(LWItemID object);
  double (*morphAmount)(LWItemID object, LWTime time);
  unsigned int (*edgeOpts)(LWItemID object);
  void (*edgeColor)(LWItemID object, LWTime time, LWDVector color);
  int (*subdivOrder)(LWItemID object);
  double (*polygonSize)(LWItemID object, LWTime time);
  int (*excluded)(LWItemID object, LWItemID light);
  void (*matteColor)(LWItemID object, LWTime time, LWDVector color);
  double (*thickness)(LWItemID object, LWTime time, int type);
  double (*edgeZScale)(LWItemID object, LWTime time);
};

static_assert(sizeof(LWMeshInfo) == lwAbi(76, 152));
static_assert(offsetof(LWMeshInfo, destroy) == lwAbi(4, 8));
static_assert(offsetof(LWMeshInfo, numPoints) == lwAbi(8, 16));
static_assert(offsetof(LWMeshInfo, scanPoints) == lwAbi(16, 32));
static_assert(offsetof(LWMeshInfo, pntBasePos) == lwAbi(24, 48));
static_assert(offsetof(LWMeshInfo, pntVLookup) == lwAbi(32, 64));
static_assert(offsetof(LWMeshInfo, pntVIDGet) == lwAbi(68, 136));
static_assert(offsetof(LWMeshInfo, pntVPIDGet) == lwAbi(72, 144));
static_assert(sizeof(LWObjectInfo) == lwAbi(92, 184));
static_assert(offsetof(LWObjectInfo, numPoints) == lwAbi(4, 8));
static_assert(offsetof(LWObjectInfo, meshInfo) == lwAbi(20, 40));
static_assert(offsetof(LWObjectInfo, edgeZScale) == lwAbi(88, 176));
