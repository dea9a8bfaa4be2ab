#pragma once
// "LW Item Info 3": scene items, their hierarchy and their parameters at a time.

#include "lwsdk/lw_types.h"

inline constexpr const char* LWITEMINFO_GLOBAL = "LW Item Info 3";

// Parameter codes of LWItemInfo::param.
enum LWItemParam : int {
  LWIP_POSITION = 1,   // local position
  LWIP_RIGHT = 2,      // right axis in the world, carrying the scales (a point q lies at
  LWIP_UP = 3,         // up axis          world position + (q - pivot) in these three axes)
  LWIP_FORWARD = 4,    // forward axis
  LWIP_ROTATION = 5,   // heading, pitch, bank in radians
  LWIP_SCALING = 6,    // x, y, z scale factors
  LWIP_PIVOT = 7,      // pivot point
  LWIP_W_POSITION = 8, // world position
  LWIP_W_RIGHT = 9,    // world right axis, unit length
  LWIP_W_UP = 10,      // world up axis, unit length
  LWIP_W_FORWARD = 11, // world forward axis, unit length
  LWIP_PIVOT_ROT = 12, // pivot rotation
};

// Every function is never null (the host fills the whole record).
struct LWItemInfo {
  LWItemID (*first)(int type, LWItemID boneObject);      // first item of a type (bones: of an object); 0 when none
  LWItemID (*next)(LWItemID item);                       // next item of the same type; 0 after the last
  LWItemID (*firstChild)(LWItemID parent);               // first child; 0 when none
  LWItemID (*nextChild)(LWItemID parent, LWItemID prev); // next child after prev; 0 after the last
  LWItemID (*parent)(LWItemID item);                     // parent; 0 at the top
  LWItemID (*target)(LWItemID item);                     // target item; 0 when none
  LWItemID (*goal)(LWItemID item);                       // goal item; 0 when none
  int (*type)(LWItemID item);                            // LWItemType of the item
  const char* (*name)(LWItemID item);                    // item name; may be null
  void (*param)(LWItemID item, int code, LWTime time, LWDVector out); // parameter vector at a time
  unsigned int (*limits)(LWItemID item, int code, LWDVector min, LWDVector max);  // limit flags and values
  const char* (*getTag)(LWItemID item, int tagIndex);
  void (*setTag)(LWItemID item, int tagIndex, const char* tag);
  void* (*chanGroup)(LWItemID item);                     // the item's channel group
  const char* (*server)(LWItemID item, const char* cls, int index);   // n-th server of a class (from 1); null past the last
  unsigned int (*serverFlags)(LWItemID item, const char* cls, int index);
  void (*controller)(LWItemID item, int code, int type[3]);
  unsigned int (*flags)(LWItemID item);
  double (*lookAhead)(LWItemID item);
  double (*goalStrength)(LWItemID item);
  void (*stiffness)(LWItemID item, int code, LWDVector out);
  unsigned int (*axisLocks)(LWItemID item, int code);
};

static_assert(sizeof(LWItemInfo) == lwAbi(88, 176));
static_assert(offsetof(LWItemInfo, parent) == lwAbi(16, 32));
static_assert(offsetof(LWItemInfo, type) == lwAbi(28, 56));
static_assert(offsetof(LWItemInfo, name) == lwAbi(32, 64));
static_assert(offsetof(LWItemInfo, param) == lwAbi(36, 72));
static_assert(offsetof(LWItemInfo, chanGroup) == lwAbi(52, 104));
static_assert(offsetof(LWItemInfo, server) == lwAbi(56, 112));
static_assert(offsetof(LWItemInfo, axisLocks) == lwAbi(84, 168));
