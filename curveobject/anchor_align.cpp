// "Normalize" and "Rest Position": selected anchor items are turned and
// scaled so that their forward axes and z scales describe the wanted
// tangents, and keyed when the user agrees.

#include "curveobject/curve_object.h"
#include "geometry/item_axes.h"
#include "host/messages.h"
#include "host/modal_question.h"
#include "host/selection_keeper.h"
#include "host/server_info.h"

namespace {

Vector3 itemVector(const LWItemInfo& info, LWItemID item, int code, LWTime time) {
  LWDVector v = {0.0, 0.0, 0.0};
  info.param(item, code, time, v);
  return {v[0], v[1], v[2]};
}

}  // namespace

ModalAnswer CurveObject::askCreateKeys() {
  // Without the messages service nobody agrees: no keys.
  return askOkCancel(services_.messages, kSplineObjectInfo.userName, hostText(kMessageCreateKeys),
                     ModalHold{&liveness()});
}

void CurveObject::alignItem(LWItemID item, const Vector3& d, double bank, double scaleX, double scaleY) {
  // An item at the top of the hierarchy turns in the world's axes.
  WorldAxes axes;
  if (const LWItemID parent = services_.itemInfo->parent(item)) {
    axes.right = itemVector(*services_.itemInfo, parent, LWIP_W_RIGHT, time_);
    axes.up = itemVector(*services_.itemInfo, parent, LWIP_W_UP, time_);
    axes.forward = itemVector(*services_.itemInfo, parent, LWIP_W_FORWARD, time_);
  }
  Vector3 direction = d.x * axes.right + d.y * axes.up + d.z * axes.forward;
  const double len = length(direction);
  if (len != 0.0) {
    direction = direction * (1.0 / len);
  }
  const HeadingPitch hp = headingPitchFromDirection(direction);
  HostCommand& command = services_.command;
  command.selectItem(item);
  command.rotation(hp.heading, hp.pitch, bank);
  command.selectItem(item);
  command.scale(scaleX, scaleY, len);
}

bool CurveObject::alignSelectedAnchors() {
  if (services_.itemInfo == nullptr) {
    return true;  // no positions to align to
  }
  const LWItemInfo& info = *services_.itemInfo;
  const ModalAnswer answer = askCreateKeys();
  if (answer == ModalAnswer::Gone) {
    return false;
  }
  const bool keys = answer == ModalAnswer::Ok;
  SelectionKeeper keeper(services_);
  // The anchor keeps its bank and its x and y scales; only direction and length change.
  auto alignKeeping = [&](const Anchor& anchor, const Vector3& d) {
    const Vector3 rotation = itemVector(info, anchor.item, LWIP_ROTATION, time_);
    const Vector3 scaling = itemVector(info, anchor.item, LWIP_SCALING, time_);
    alignItem(anchor.item, d, rotation.z, scaling.x, scaling.y);
    if (keys) {
      services_.command.selectItem(anchor.item);
      services_.command.createKey(time_);
    }
  };
  auto position = [&](const Anchor& anchor) { return itemVector(info, anchor.item, LWIP_W_POSITION, time_); };
  const Anchor* prev = nullptr;
  int row = 0;
  for (const Anchor* cur = current_.head; cur != nullptr && cur->next != nullptr; cur = cur->next, ++row) {
    const Anchor* next = cur->next;
    if (rowSelected(row)) {
      // Interior anchors follow their neighbours at half the distance, the first its successor.
      const Vector3 d = prev != nullptr ? (position(*next) - position(*prev)) * 0.5 : position(*next) - position(*cur);
      alignKeeping(*cur, d);
    }
    if (next->next == nullptr && rowSelected(row + 1)) {
      alignKeeping(*next, position(*next) - position(*cur));
    }
    prev = cur;
  }
  keeper.restore();
  return true;
}

bool CurveObject::resetSelectedToRest() {
  if (services_.itemInfo == nullptr) {
    return true;  // no parent axes to place by
  }
  const ModalAnswer answer = askCreateKeys();
  if (answer == ModalAnswer::Gone) {
    return false;
  }
  const bool keys = answer == ModalAnswer::Ok;
  SelectionKeeper keeper(services_);
  HostCommand& command = services_.command;
  int row = 0;
  for (const Anchor *a = current_.head, *rest = rest_.head; a != nullptr && rest != nullptr;
       a = a->next, rest = rest->next, ++row) {
    if (!rowSelected(row)) {
      continue;
    }
    command.selectItem(a->item);
    command.position(rest->pos.x, rest->pos.y, rest->pos.z);
    alignItem(a->item, rest->tanN, rest->rotate, rest->scaleR, rest->scaleU);
    if (keys) {
      command.selectItem(a->item);
      command.createKey(time_);
    }
  }
  keeper.restore();
  return true;
}
