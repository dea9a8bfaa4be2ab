#pragma once
// "LW Item Info 3": scene items, their hierarchy and their parameters at a time.

#include "host/lw_types.h"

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
};

struct LWItemInfo {
  LWItemID (*first)(int type, LWItemID boneObject);      // first item of a type (bones: of an object); 0 when none
  LWItemID (*next)(LWItemID item);                       // next item of the same type; 0 after the last
  LWItemID (*firstChild)(LWItemID parent);               // first child; 0 when none
  LWItemID (*nextChild)(LWItemID parent, LWItemID prev); // next child after prev; 0 after the last
  LWItemID (*parent)(LWItemID item);                     // parent; 0 at the top
  int (*type)(LWItemID item);                            // LWItemType of the item
  const char* (*name)(LWItemID item);                    // item name; may be null
  void (*param)(LWItemID item, int code, LWTime time, LWDVector out); // parameter vector at a time
  const char* (*server)(LWItemID item, const char* cls, int index);   // n-th server of a class (from 1); null past the last
  void* (*chanGroup)(LWItemID item);                     // the item's channel group
};
