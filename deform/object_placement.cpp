/*
 * Reads the deformed object's world axes, position and pivot from the host's item-info record at a
 * time, giving the identity placement when the object, the record or its param call is missing.
 */
#include "deform/object_placement.h"

namespace {

Vector3 readVector(const LWItemInfo& info, LWItemID item, int code, LWTime time) {
  // Starts from zeros, so anything the call leaves unwritten reads as zero.
  LWDVector v = {0.0, 0.0, 0.0};
  info.param(item, code, time, v);
  return {v[0], v[1], v[2]};
}

}  // namespace

ObjectPlacement readObjectPlacement(LWItemID object, LWTime time, const LWItemInfo* info) {
  ObjectPlacement o;
  if (object == nullptr || info == nullptr || info->param == nullptr) {
    return o;
  }
  o.right = readVector(*info, object, LWIP_RIGHT, time);
  o.up = readVector(*info, object, LWIP_UP, time);
  o.forward = readVector(*info, object, LWIP_FORWARD, time);
  o.position = readVector(*info, object, LWIP_W_POSITION, time);
  o.pivot = readVector(*info, object, LWIP_PIVOT, time);
  return o;
}
