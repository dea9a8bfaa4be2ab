/*
 * Keeps a link's point cache, place table and pending flags in step. Resizing or dropping bindings
 * marks a full binding pass as due and clears any pending arc lengths, and preparePlaces runs at
 * each new time before points are carried.
 */
#include "deform/deform_link.h"

#include <new>
#include <stdexcept>

#include "deform/binding_pass.h"
#include "deform/worker_threads.h"

bool resizePointCache(DeformLink& link, std::size_t pointCount) {
  if (pointCount == link.pointCache.size()) {
    return true;
  }
  // Clearing before resizing means no old binding survives: every element comes back
  // default-constructed, with flags 0.
  link.pointCache.clear();
  link.bindingPassPending = true;
  link.arcLengthsPending = false;
  try {
    link.pointCache.resize(pointCount);
    if (link.places.reset(pointCount)) {
      return true;
    }
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // After any allocation failure, both the cache and the table are emptied so their sizes still
  // match.
  link.pointCache.clear();
  link.places.reset(0);
  return false;
}

void dropBindings(DeformLink& link) {
  for (PointBinding& b : link.pointCache) {
    b.flags = 0;
  }
  link.bindingPassPending = true;
  link.arcLengthsPending = false;
  link.places.clear();
}

void setSharedPlaces(DeformLink& link, bool on) {
  link.sharedPlaces = on;
  link.places.clear();
}

void preparePlaces(DeformLink& link) {
  if (link.spline != nullptr && link.spline->fixLength) {
    // Arc lengths come first because, with Fix Length, places are keyed and found by arc length.
    completeArcLengths(link, bindingThreadCount());
  }
  if (link.sharedPlaces && link.spline != nullptr) {
    link.places.evaluate(*link.spline, link.pointCache);
  }
}
