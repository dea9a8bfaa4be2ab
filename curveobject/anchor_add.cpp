// Adding an anchor: a new null (or an item the user picked) becomes an anchor
// item after a given anchor, parented, placed, keyed and coloured through
// host commands.

#include "curveobject/curve_object.h"
#include "host/selection_keeper.h"

namespace {

constexpr const char* kDefaultAnchorName = "AnchorPoint";
constexpr int kAnchorItemColour = 13;

}  // namespace

int CurveObject::addAnchor(int index, const char* name, double distance, int addChild, LWItemID existing) {
  SelectionKeeper keeper(services_);
  HostCommand& command = services_.command;
  Anchor* after = anchorAt(current_, index);
  LWItemID added = existing;
  if (added == nullptr) {
    // A null the host did not add (no command interface, or refused) leaves
    // the last object as it was; that object must not become the anchor.
    const LWItemID lastBefore = services_.lastObject();
    command.addNull(name != nullptr ? name : kDefaultAnchorName);
    if (item_ != nullptr) {
      const LWItemID last = services_.lastObject();
      added = last != lastBefore ? last : nullptr;
    }
    if (added != nullptr) {
      command.selectItem(added);
      command.parentItem(item_);
    }
    if (addChild != 0 && after != nullptr && added != nullptr && after->item != nullptr) {
      command.selectItem(added);
      command.parentItem(after->item);
    }
    if (after != nullptr && added != nullptr) {
      LWDVector position = {0.0, 0.0, 0.0};
      services_.itemInfo->param(after->item, LWIP_POSITION, time_, position);
      command.selectItem(added);
      command.position(position[0], position[1], position[2] + distance);
      command.selectItem(added);
      command.createKey(0.0);
    }
  }
  int result = -1;
  if (added != nullptr) {
    command.selectItem(added);
    command.itemColor(kAnchorItemColour);
    command.selectItem(added);
    auto anchor = std::make_unique<Anchor>();
    anchor->item = added;
    if (after != nullptr) {
      insertAnchorAfter(current_, *after, std::move(anchor));
      result = index + 1;
    } else {
      ::appendAnchor(current_, std::move(anchor));
      result = current_.count - 1;
    }
  }
  keeper.restore();
  return result;
}
