/*
 * Reads each anchor's position, bank, scales and world axes from its scene item at a time, and
 * derives its tangents from the forward axis scaled by the Z scale. refreshChain reads every
 * anchor before rebuildSegments, because each segment also uses its successor's freshly read
 * values.
 */
#include "geometry/anchor_read.h"

#include "geometry/item_axes.h"
#include "geometry/segment_build.h"

namespace {

constexpr double kMinTangentScale = 0.001;

Vector3 readVector(const LWItemInfo& info, LWItemID item, int code, LWTime time) {
  LWDVector v = {0.0, 0.0, 0.0};
  info.param(item, code, time, v);
  return {v[0], v[1], v[2]};
}

}  // namespace

void readAnchorFromItem(Anchor& a, LWTime time, const LWItemInfo* info) {
  if (a.item == nullptr) {
    a.pos = a.tanN = a.tanP = a.up = a.right = Vector3{};
    a.rotate = 0.0;
    a.tangentScale = a.scaleU = a.scaleR = 1.0;
    return;
  }
  if (info == nullptr || info->param == nullptr) {
    return;  // no item service: keep the last values read
  }
  a.pos = readVector(*info, a.item, LWIP_W_POSITION, time);
  a.rotate = readVector(*info, a.item, LWIP_ROTATION, time).z;
  const Vector3 scale = readVector(*info, a.item, LWIP_SCALING, time);
  // Keeps the tangent from vanishing or flipping; also catches a scale that is not a number.
  a.tangentScale = scale.z >= kMinTangentScale ? scale.z : kMinTangentScale;
  a.scaleU = scale.y;
  a.scaleR = scale.x;
  const WorldAxes axes = itemWorldAxes(a.item, time, info);
  a.tanN = axes.forward * a.tangentScale;
  a.up = axes.up;
  a.right = axes.right;
  // tanP is the exact negation of tanN, so each anchor's incoming and outgoing handles are
  // collinear and of equal length.
  a.tanP = -a.tanN;
}

void refreshChain(AnchorList& list, LWTime time, const LWItemInfo* info) {
  for (Anchor* a = list.head; a != nullptr; a = a->next) {
    readAnchorFromItem(*a, time, info);
  }
  rebuildSegments(list);
}
