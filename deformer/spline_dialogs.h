#pragma once
// The deformer's Add and Clone dialogs and the values they share. Each
// dialog opens with what was entered the last time, in any deformer, for as
// long as the module is loaded; the values are never saved.

#include <cstddef>

#include "host/liveness.h"
#include "lwsdk/lw_types.h"

struct SplineDialogValues {
  static constexpr std::size_t kSplineNameSize = 32;
  static constexpr std::size_t kWeightMapNameSize = 256;
  static constexpr int kMaxAnchorCount = 1024;
  static constexpr int kMaxCloneCount = 1024;

  char splineName[kSplineNameSize] = "Spline";
  char weightMapName[kWeightMapNameSize] = "(none)";
  int anchorCount = 2;
  double distance = 1.0;
  int cloneCount = 1;
};

// The values every deformer's dialogs share.
SplineDialogValues& splineDialogValues();

// Both dialogs are modal runs, during which the host may destroy what the
// caller holds: false, with nothing changed, when the hold broke meanwhile.

// The add dialog. On OK the shared values take what the user entered and
// attachItem the item chosen under "Attach Item" (0 for none); false when
// cancelled (nothing changes) or when the host has no panels.
bool runAddSplineDialog(GlobalFunc global, LWItemID& attachItem, const ModalHold& hold);

// The clone dialog; on OK the shared clone count takes the entered count.
bool runCloneSplineDialog(GlobalFunc global, const ModalHold& hold);
