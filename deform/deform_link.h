#pragma once
// What binding and deformation see of one spline link: the linked spline
// object's chains and settings, the deformed object's placement, and the
// link's point cache. The deformer fills it at each new time.

#include <cstddef>
#include <vector>

#include "deform/binding_cache.h"
#include "deform/linked_spline.h"
#include "deform/object_placement.h"
#include "deform/place_table.h"
#include "deform/point_binding.h"

struct DeformLink {
  const LinkedSpline* spline = nullptr;  // null: no spline object (or no deformer)
  ObjectPlacement placement;             // the deformed object at the deformer's time
  std::vector<PointBinding> pointCache;  // one per mesh point, in evaluation order
  std::size_t nextPoint = 0;             // the binding the next evaluated point uses
  void* weightMap = nullptr;             // host handle of the weight map; null = none
  std::size_t bindCount = 0;             // points bound so far (each bindPoint from evaluation)
  PlaceTable places;                     // the bound points' places, evaluated once per time step
  bool sharedPlaces = true;              // false: every point is carried on its own (for comparison)
  BindingCache bindingCache;             // what bindPoint keeps between the points of a pass
  bool bindingPassPending = true;        // bindings were dropped: the next preparation binds every point
  bool arcLengthsPending = false;        // some bindings were made without their arc length
  RestLengths restLengths;               // what those lengths need of the rest chain they were bound to
};

// Sizes the cache (and the place table) to the mesh's point count; a different
// count drops every binding. A cache that cannot be allocated is left empty
// (points are then left alone): false.
bool resizePointCache(DeformLink& link, std::size_t pointCount);

// Sets flags = 0 in every binding; the cache keeps its size.
void dropBindings(DeformLink& link);

// Switches the place table on or off; either way every place is worked out again.
void setSharedPlaces(DeformLink& link, bool on);

// At each new time, after the current chain is ready: with "Fix Length", the
// arc lengths that bindings were made without; then every place that the bound
// points use, evaluated once (nothing while places are not shared).
void preparePlaces(DeformLink& link);
