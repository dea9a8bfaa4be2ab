#include "deform/deform_link.h"

#include <new>
#include <stdexcept>

bool resizePointCache(DeformLink& link, std::size_t pointCount) {
  if (pointCount == link.pointCache.size()) {
    return true;
  }
  link.pointCache.clear();
  try {
    link.pointCache.resize(pointCount);
    if (link.places.reset(pointCount)) {
      return true;
    }
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  link.pointCache.clear();
  link.places.reset(0);
  return false;
}

void dropBindings(DeformLink& link) {
  for (PointBinding& b : link.pointCache) {
    b.flags = 0;
  }
  link.places.clear();
}

void setSharedPlaces(DeformLink& link, bool on) {
  link.sharedPlaces = on;
  link.places.clear();
}

void preparePlaces(DeformLink& link) {
  if (link.sharedPlaces && link.spline != nullptr) {
    link.places.evaluate(*link.spline, link.pointCache);
  }
}
