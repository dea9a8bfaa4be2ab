#pragma once
// What binding and deformation see of one spline link: the linked spline
// object's chains and settings, the deformed object's placement, and the
// link's point cache. The deformer fills it at each new time.

#include <cstddef>
#include <vector>

#include "deform/binding_progress.h"
#include "deform/object_placement.h"
#include "deform/point_binding.h"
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

struct DeformLink {
  const LinkedSpline* spline = nullptr;  // null: no spline object (or no deformer)
  ObjectPlacement placement;             // the deformed object at the deformer's time
  std::vector<PointBinding> pointCache;  // one per mesh point, in evaluation order
  std::size_t nextPoint = 0;             // the binding the next evaluated point uses
  void* weightMap = nullptr;             // host handle of the weight map; null = none
  std::size_t bindCount = 0;             // points bound so far (each bindPoint from evaluation)
};

// Sizes the cache to the mesh's point count; a different count drops every binding.
// A cache that cannot be allocated is left empty (points are then left alone): false.
bool resizePointCache(DeformLink& link, std::size_t pointCount);

// Sets flags = 0 in every binding; the cache keeps its size.
void dropBindings(DeformLink& link);
