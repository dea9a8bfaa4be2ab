// Copying a linked spline object's settings and its anchor items into a
// clone (the deformer's Clone).

#include <vector>

#include "curveobject/curve_object.h"
#include "deformer/spline_actions.h"
#include "deformer/spline_link.h"
#include "host/host_services.h"

namespace {

// The first anchor on item `from` moves to item `to`.
void moveAnchorItem(AnchorList& chain, LWItemID from, LWItemID to) {
  for (Anchor* a = chain.head; a != nullptr; a = a->next) {
    if (a->item == from) {
      a->item = to;
      return;
    }
  }
}

// The value, state and envelopes of a host parameter, through the host's own copy.
void copyParameter(ParameterRecord& to, ParameterRecord& from) {
  const LWVParmFuncs* functions = to.parameterFunctions();
  if (functions == nullptr || to.handle() == nullptr || from.handle() == nullptr) {
    return;
  }
  functions->copy(to.handle(), from.handle());
}

// Copies every item below `source` under `parent`, keeping the hierarchy, and
// moves the copy's anchors from the source items onto their copies.
void cloneAnchorItems(HostServices& services, CurveObject& copy, LWItemID parent, LWItemID source) {
  const LWItemInfo& itemInfo = *services.itemInfo;
  // The children are listed first: each clone starts under the source's parent
  // and must not be met again as one of its children.
  std::vector<LWItemID> children;
  for (LWItemID child = itemInfo.firstChild(source); child != nullptr; child = itemInfo.nextChild(source, child)) {
    children.push_back(child);
  }
  for (LWItemID child : children) {
    const int type = itemInfo.type(child);
    const LWItemID before = services.lastItem(type);
    services.command.selectItem(child);
    services.command.clone(1);
    const LWItemID clone = services.lastItem(type);
    // No new item: parenting "the clone" would take the source anchor away from its spline.
    if (clone == nullptr || clone == before) {
      continue;
    }
    services.command.selectItem(clone);
    services.command.parentItem(parent);
    moveAnchorItem(copy.currentChain(), child, clone);
    moveAnchorItem(copy.restChain(), child, clone);
    cloneAnchorItems(services, copy, clone, child);
  }
}

}  // namespace

void copySplineSettings(HostServices& services, SplineLink& copy, const SplineLink& source) {
  CurveObject* to = copy.spline();
  CurveObject* from = source.spline();
  if (to == nullptr || from == nullptr || to == from) {
    return;
  }
  copyAnchorList(to->currentChain(), from->currentChain());
  copyAnchorList(to->restChain(), from->restChain());
  to->setDisplayQuality(from->displayQuality());
  to->setActive(from->active());
  to->setWeightMapName(from->vmapName());
  to->setFixLength(from->fixLength());
  copyParameter(to->fixLengthPos(), from->fixLengthPos());
  copyParameter(to->fixLengthSize(), from->fixLengthSize());
  to->setTransformQuality(from->transformQuality());
  if (services.itemInfo != nullptr && copy.item() != nullptr && source.item() != nullptr) {
    cloneAnchorItems(services, *to, copy.item(), source.item());
  }
}
