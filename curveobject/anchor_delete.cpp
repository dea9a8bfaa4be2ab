// Deleting anchors: the anchor leaves the chain and its item leaves the scene.

#include <vector>

#include "curveobject/anchor_list_cursor.h"
#include "curveobject/curve_object.h"
#include "curveobject/curve_panel.h"

void CurveObject::removeAnchorAndItem(Anchor& anchor) {
  const LWItemID item = anchor.item;
  removeAnchor(current_, anchor);
  resetAnchorListCursor();
  // The object's own item (the Attach Item picker offers it) stays: deleting
  // it would destroy this instance while its own panel handler runs.
  if (item != item_) {
    services_.deleteItem(item);
  }
}

void CurveObject::deleteAnchor(int index) {
  if (Anchor* anchor = anchorAt(current_, index)) {
    removeAnchorAndItem(*anchor);
  }
}

void CurveObject::deleteSelectedAnchors() {
  // Rows as they were before the walk; collected first because deleting an
  // item makes the host renumber, which may take further anchors out of the chain.
  std::vector<Anchor*> chosen;
  int row = 0;
  for (Anchor* a = current_.head; a != nullptr; a = a->next, ++row) {
    if (rowSelected(row)) {
      chosen.push_back(a);
    }
  }
  for (Anchor* anchor : chosen) {
    // Only anchors still in the chain: a renumbering may have removed one already.
    for (Anchor* a = current_.head; a != nullptr; a = a->next) {
      if (a == anchor) {
        removeAnchorAndItem(*anchor);
        break;
      }
    }
  }
}

bool CurveObject::rowSelected(int row) const {
  return panel_ != nullptr && panel_->anchorRowSelected(row);
}
