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
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  link.pointCache.clear();
  return false;
}

void dropBindings(DeformLink& link) {
  for (PointBinding& b : link.pointCache) {
    b.flags = 0;
  }
}
