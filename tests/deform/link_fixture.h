#pragma once
// A spline link over chains built directly from item-like anchors.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "deform/deform_link.h"
#include "geometry/arc_length.h"
#include "geometry/segment_build.h"

// Appends an anchor as read from an unrotated item at pos with a tangent along Z.
inline Anchor& appendZAnchor(AnchorList& list, Vector3 pos, double tangentLength = 6.0) {
  Anchor& a = appendAnchor(list);
  a.pos = pos;
  a.tanN = {0, 0, tangentLength};
  a.tanP = -a.tanN;
  a.up = {0, 1, 0};
  a.right = {1, 0, 0};
  return a;
}

inline void finishChain(AnchorList& list, int quality) {
  rebuildSegments(list);
  buildChainLengths(list, quality);
}

// A straight spline along Z through (0, 0, 0), (0, 0, 6), (0, 0, 12), as rest and current.
class LinkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (AnchorList* chain : {&rest, &current}) {
      for (double z : {0.0, 6.0, 12.0}) {
        appendZAnchor(*chain, {0, 0, z});
      }
      finishChain(*chain, spline.transformQuality);
    }
    spline.restChain = &rest;
    spline.currentChain = &current;
    link.spline = &spline;
    resizePointCache(link, 8);
  }

  // Applies a change to every current anchor and rebuilds the current chain.
  template <typename Change>
  void changeCurrent(Change change) {
    for (Anchor* a = current.head; a != nullptr; a = a->next) {
      change(*a);
    }
    finishChain(current, spline.transformQuality);
  }

  AnchorList rest;
  AnchorList current;
  LinkedSpline spline;
  DeformLink link;
};
