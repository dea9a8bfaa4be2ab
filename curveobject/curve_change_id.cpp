// Renumbered items: the object's own item moves in the directory, anchors
// follow their items, and anchors whose item was deleted leave the chain.

#include "curveobject/anchor_list_cursor.h"
#include "curveobject/curve_object.h"
#include "host/instance_directory.h"
#include "host/renumbering.h"

void CurveObject::changeID(const LWItemID* pairs) {
  if (pairs == nullptr) {
    return;
  }
  bool changed = false;
  LWItemID to = nullptr;
  if (item_ != nullptr && renumbered(pairs, item_, to)) {
    // Only while the old entry still holds this object: another object may
    // already have moved into it in the same renumbering.
    InstanceDirectory::clearIfHolds(global_, this, item_);
    item_ = to;
    if (item_ != nullptr) {
      InstanceDirectory::publish(global_, this, item_);
    }
    changed = true;
  }
  for (Anchor* a = current_.head; a != nullptr;) {
    Anchor* next = a->next;
    if (a->item != nullptr && renumbered(pairs, a->item, to)) {
      changed = true;
      if (to != nullptr) {
        a->item = to;
      } else {
        removeAnchor(current_, *a);
        resetAnchorListCursor();
      }
    }
    a = next;
  }
  if (changed) {
    listRefreshPending_ = true;
    notifyUpdate();
  }
}
