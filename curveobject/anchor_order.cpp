// Reordering anchors and selecting their items: chain edits and selection
// only, the items themselves do not move.

#include "curveobject/curve_object.h"

void CurveObject::moveAnchorUp(int index) {
  if (index > 0) {
    moveAnchorDown(index - 1);
  }
}

void CurveObject::moveAnchorDown(int index) {
  if (Anchor* anchor = anchorAt(current_, index)) {
    swapWithNext(current_, *anchor);  // nothing for the last anchor
  }
}

void CurveObject::selectAnchorItems() {
  bool first = true;
  int row = 0;
  for (const Anchor* a = current_.head; a != nullptr; a = a->next, ++row) {
    // An anchor without an item cannot be selected; asking would only fail.
    if (a->item == nullptr || !rowSelected(row)) {
      continue;
    }
    if (first) {
      services_.command.selectItem(a->item);
      first = false;
    } else {
      services_.command.addToSelection(a->item);
    }
  }
}
