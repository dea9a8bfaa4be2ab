#pragma once
// The linked spline object as deformation sees it: its chains and the
// settings that binding and deformation read, refreshed at each new time.

#include "deform/binding_progress.h"
#include "geometry/anchor.h"

// The linked spline object, as deformation uses it.
struct LinkedSpline {
  const AnchorList* restChain = nullptr;
  const AnchorList* currentChain = nullptr;  // refreshed at the deformer's time
  int transformQuality = 32;
  bool fixLength = false;
  double fixLengthPosition = 0.0;  // "fixLengthPos" at the deformer's time
  double fixLengthSize = 1.0;      // "fixLengthSize" at the deformer's time
  BindingProgress* progress = nullptr;  // the panel's bar, when shown
};
