// A new time: the item and its anchors are recoloured once after creation
// or loading (at the first time that is not a render's), then the current
// chain is read again from the anchor items.

#include "curveobject/curve_object.h"
#include "curveobject/curve_panel.h"
#include "geometry/anchor_read.h"
#include "host/selection_keeper.h"

namespace {

// The colour index the spline object's items are painted with.
constexpr int kSplineItemColour = 13;

}  // namespace

LWError CurveObject::newTime(LWFrame frame, LWTime time) {
  CustomObjectBase::newTime(frame, time);  // stores frame and time, tells the panel's controls
  // While rendering no command may be sent and no panel drawn: the
  // recolouring and the list wait for the next interactive time.
  if (recolourPending_ && !rendering()) {
    recolourPending_ = false;
    SelectionKeeper keeper(services_);
    HostCommand& command = services_.command;
    command.selectItem(item_);
    command.itemColor(kSplineItemColour);
    for (const Anchor* a = current_.head; a != nullptr; a = a->next) {
      // An anchor without an item has nothing to paint; selecting item 0 would fail
      // and the colour would go to whatever was selected before.
      if (a->item != nullptr) {
        command.selectItem(a->item);
        command.itemColor(kSplineItemColour);
      }
    }
    keeper.restore();
  }
  if (listRefreshPending_ && !rendering()) {
    listRefreshPending_ = false;
    if (panel_ != nullptr) {
      panel_->redrawAnchorList();
    }
  }
  refreshChain(current_, time, services_.itemInfo);
  return nullptr;
}
