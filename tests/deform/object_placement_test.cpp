/*
 * Checks that an object's placement is read through the item-info parameter callback at a given
 * time, that a missing object or service leaves points where they are, and that toWorld carries a
 * point from about the pivot into world space.
 */
#include "deform/object_placement.h"

#include <gtest/gtest.h>

namespace {

// An item-info stand-in that answers each parameter code with a distinct vector.
void codedParam(LWItemID, int code, LWTime time, LWDVector out) {
  out[0] = code;
  out[1] = 10.0 * code;
  out[2] = time;
}

TEST(ObjectPlacement, ReadsAxesPositionAndPivot) {
  LWItemInfo info{};
  info.param = &codedParam;
  const ObjectPlacement o = readObjectPlacement(itemIdFromValue(7), 0.5, &info);
  EXPECT_EQ(o.right, (Vector3{2, 20, 0.5}));
  EXPECT_EQ(o.up, (Vector3{3, 30, 0.5}));
  EXPECT_EQ(o.forward, (Vector3{4, 40, 0.5}));
  EXPECT_EQ(o.pivot, (Vector3{7, 70, 0.5}));
  EXPECT_EQ(o.position, (Vector3{8, 80, 0.5}));
}

TEST(ObjectPlacement, WithoutServiceOrObjectTheIdentity) {
  LWItemInfo info{};
  info.param = &codedParam;
  for (const ObjectPlacement& o :
       {readObjectPlacement(nullptr, 0.0, &info), readObjectPlacement(itemIdFromValue(7), 0.0, nullptr)}) {
    EXPECT_EQ(toWorld(o, {1, 2, 3}), (Vector3{1, 2, 3}));
  }
}

TEST(ObjectPlacement, ToWorldTurnsAboutThePivot) {
  ObjectPlacement o;
  o.right = {0, 2, 0};  // scaled by 2 and turned
  o.up = {-1, 0, 0};
  o.forward = {0, 0, 1};
  o.position = {10, 0, 0};
  o.pivot = {1, 1, 0};
  EXPECT_EQ(toWorld(o, {1, 1, 0}), (Vector3{10, 0, 0}));
  // The offset from the pivot, (1, 0, 5), becomes 1·right + 5·forward = (0, 2, 5), and adding
  // position (10, 0, 0) gives (10, 2, 5).
  EXPECT_EQ(toWorld(o, {2, 1, 5}), (Vector3{10, 2, 5}));
}

}  // namespace
