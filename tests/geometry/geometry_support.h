#pragma once
// Small builders shared by the geometry tests.

#include <random>

#include "geometry/anchor.h"
#include "geometry/segment_build.h"

// An anchor as read from an item with the given axes (tanP = -tanN).
inline Anchor& appendItemLikeAnchor(AnchorList& list, Vector3 pos, Vector3 tanN, Vector3 up = {0, 1, 0},
                                    double rotate = 0.0) {
  Anchor& a = appendAnchor(list);
  a.pos = pos;
  a.tanN = tanN;
  a.tanP = -tanN;
  a.up = up;
  a.right = cross(up, normalized(tanN));
  a.rotate = rotate;
  return a;
}

// A chain built from explicit (pos, tanN) pairs with world-up axes.
inline void buildStraightChain(AnchorList& list, std::initializer_list<Vector3> positions, Vector3 tangent) {
  for (const Vector3& p : positions) {
    appendItemLikeAnchor(list, p, tangent);
  }
  rebuildSegments(list);
}

inline Vector3 randomVector(std::mt19937_64& rng, double scale) {
  std::uniform_real_distribution<double> u(-scale, scale);
  const double x = u(rng);
  const double y = u(rng);
  const double z = u(rng);
  return {x, y, z};
}

// A segment between two random anchors with random (but item-like) tangents.
inline Segment randomSegment(std::mt19937_64& rng) {
  AnchorList list;
  appendItemLikeAnchor(list, randomVector(rng, 10.0), randomVector(rng, 8.0));
  appendItemLikeAnchor(list, randomVector(rng, 10.0), randomVector(rng, 8.0));
  rebuildSegments(list);
  return list.head->segment;
}
