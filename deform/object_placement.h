#pragma once
// The deformed object's placement at the deformer's time, which carries a
// point from object coordinates into the world for binding.

#include "geometry/vector3.h"
#include "lwsdk/lw_item_info.h"

struct ObjectPlacement {
  Vector3 right{1.0, 0.0, 0.0};   // object axes in the world (they carry the scales)
  Vector3 up{0.0, 1.0, 0.0};
  Vector3 forward{0.0, 0.0, 1.0};
  Vector3 position;               // world position
  Vector3 pivot;
};

// Reads the object's axes, world position and pivot at a time. Without an item
// or an item-info record the placement is the identity.
ObjectPlacement readObjectPlacement(LWItemID object, LWTime time, const LWItemInfo* itemInfo);

inline Vector3 toWorld(const ObjectPlacement& o, const Vector3& q) {
  return o.position + (q.x - o.pivot.x) * o.right + (q.y - o.pivot.y) * o.up + (q.z - o.pivot.z) * o.forward;
}
