#include "deformer/spline_actions.h"

#include <algorithm>

#include "curveobject/curve_object.h"
#include "deformer/spline_deformer.h"
#include "deformer/spline_dialogs.h"
#include "host/instance_directory.h"
#include "lwsdk/lw_custom_obj.h"
#include "host/messages.h"
#include "host/modal_question.h"
#include "host/selection_keeper.h"
#include "host/server_info.h"

namespace {

void showError(const HostServices& services, const char* text) {
  if (services.messages != nullptr) {
    services.messages->error(text, nullptr);
  }
}

}  // namespace

bool createSplineObject(HostServices& services, LWItemID item, const char* weightMapName, int anchorCount,
                        double distance) {
  HostCommand command(services.globalFunction);
  command.applyServer(LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName);
  CurveObject* spline = InstanceDirectory::lookup(services.globalFunction, item);
  if (spline == nullptr) {
    return false;
  }
  spline->setWeightMapName(weightMapName);
  const int count = std::clamp(anchorCount, 0, SplineDialogValues::kMaxAnchorCount);
  for (int i = 0; i < count; ++i) {
    // Each anchor after the first goes the distance along z from the one before.
    spline->addAnchor(i - 1, nullptr, distance, 0, nullptr);
  }
  return true;
}

int addSpline(SplineDeformer& deformer) {
  HostServices& services = deformer.services();
  LWItemID attach = nullptr;
  if (!runAddSplineDialog(services.globalFunction, attach, ModalHold{&deformer.liveness()})) {
    return -1;  // cancelled, or the deformer ended meanwhile: nothing of it is touched
  }
  const SplineDialogValues& values = splineDialogValues();
  SelectionKeeper selection(services);

  LWItemID target = attach;
  bool nullMissing = false;
  if (target == nullptr) {
    // Only an object that was not there before the command is the new null;
    // a host that added nothing must not hand over an item the user already had.
    const LWItemID before = services.lastObject();
    services.command.addNull(values.splineName);
    const LWItemID added = services.lastObject();
    nullMissing = added == nullptr || added == before;
    if (!nullMissing && deformer.item() != nullptr) {
      target = added;
      services.command.selectItem(target);
      services.command.parentItem(deformer.item());
    }
  }

  if (target != nullptr) {
    services.command.selectItem(target);
    if (InstanceDirectory::lookup(services.globalFunction, target) != nullptr ||
        createSplineObject(services, target, values.weightMapName, values.anchorCount, values.distance)) {
      SplineLink& link = deformer.addLink(target);
      link.openPropertyPanel();
      deformer.redrawLinkList();
      deformer.notifyUpdate();
    } else {
      showError(services, hostText(kMessageSplineCreateFailed));
    }
  } else if (nullMissing) {
    showError(services, hostText(kMessageSplineCreateFailed));
  }
  selection.restore();
  return deformer.linkCount() - 1;
}

bool deleteSpline(SplineDeformer& deformer, int index) {
  HostServices& services = deformer.services();
  if (askOkCancel(services.messages, kDeformerInfo.userName, hostText(kMessageDeleteSpline),
                  ModalHold{&deformer.liveness()}) != ModalAnswer::Ok) {
    return false;
  }
  const SplineLink* link = deformer.linkAt(index);
  if (link == nullptr) {
    return true;
  }
  const LWItemID item = link->item();
  deformer.removeLink(index);
  // A spline object applied to the deformed mesh itself is only unlinked:
  // deleting the item would delete the mesh and this deformer with it.
  if (item != deformer.item()) {
    services.deleteItem(item);
  }
  return true;
}

bool cloneSpline(SplineDeformer& deformer, int index) {
  HostServices& services = deformer.services();
  const SplineLink* source = deformer.linkAt(index);
  if (source == nullptr || source->spline() == nullptr) {
    return false;
  }
  // Held across the dialog: the deformer, the link and the spline object it
  // copies. Without the last, "Clone" would copy whatever the user has selected.
  if (!runCloneSplineDialog(services.globalFunction,
                            ModalHold{&deformer.liveness(), &source->liveness(), &source->spline()->liveness()})) {
    return false;
  }
  const LWItemID sourceItem = source->item();
  const int type = services.itemInfo != nullptr ? services.itemInfo->type(sourceItem) : LWI_OBJECT;
  const int count = splineDialogValues().cloneCount;
  for (int i = 0; i < count; ++i) {
    // The copy is the item the command added at the end of the type; when the
    // last item is still the one from before, the host made no copy.
    const LWItemID before = services.lastItem(type);
    services.command.selectItem(sourceItem);
    services.command.clone(1);
    const LWItemID copy = services.lastItem(type);
    if (copy == nullptr || copy == before) {
      showError(services, hostText(kMessageSplineCloneFailed));
      continue;
    }
    services.command.selectItem(copy);
    if (InstanceDirectory::lookup(services.globalFunction, copy) != nullptr ||
        createSplineObject(services, copy, nullptr, 2, 1.0)) {
      // Links are held by address, so the source stays put while links are added.
      SplineLink& link = deformer.addLink(copy);
      copySplineSettings(services, link, *source);
    } else {
      showError(services, hostText(kMessageSplineCloneFailed));
    }
  }
  services.command.selectItem(sourceItem);
  return true;
}
