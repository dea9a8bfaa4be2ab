/*
 * Covers the doubly linked anchor list (appending, lookup by index, clearing, deep copying, name
 * cutting), the cubic segments built between neighbouring anchors, and the reading of an anchor's
 * position, axes, bank and scales from an item-info record. Straight chains and item-like anchors
 * come from the shared geometry helpers, and FakeItemInfo plays the host's item service. The tests
 * also fix an order of calls: refreshChain reads every anchor from its item before any segment is
 * built, so each segment sees both of its ends freshly read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "geometry/anchor_read.h"
#include "geometry/arc_length.h"
#include "geometry/curve.h"
#include "geometry/item_axes.h"
#include "geometry/segment_build.h"
#include "fake_item_info.h"
#include "geometry_support.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Appending links each new anchor both ways and moves the tail, while anchorAt answers null for
// any index outside 0 to count - 1, whether negative or past the end.
TEST(AnchorList, AppendCountsAndLinks) {
  AnchorList list;
  Anchor& a = appendAnchor(list);
  Anchor& b = appendAnchor(list);
  Anchor& c = appendAnchor(list);
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.head, &a);
  EXPECT_EQ(list.tail, &c);
  EXPECT_EQ(a.next, &b);
  EXPECT_EQ(c.prev, &b);
  EXPECT_EQ(anchorAt(list, 2), &c);
  EXPECT_EQ(anchorAt(list, 3), nullptr);
  EXPECT_EQ(anchorAt(list, -1), nullptr);
  EXPECT_EQ(a.name, "(none)");
}

// The chain of length 6 gives a total of 6, and clearing drops the anchors and the links but
// leaves that total in place.
TEST(AnchorList, ClearKeepsTheTotalLength) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}}, {0, 0, 6});
  buildChainLengths(list, 8);
  const double total = list.totalLength;
  clearAnchorList(list);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.totalLength, total);
}

// The destination already holds one anchor, which the copy replaces, so the count of 3 shows
// nothing was appended after it.
TEST(AnchorList, CopyIsDeepAndRelinked) {
  AnchorList source;
  buildStraightChain(source, {{0, 0, 0}, {1, 2, 6}, {0, 5, 9}}, {0, 0, 6});
  buildChainLengths(source, 16);
  setAnchorName(*source.head, "first");
  AnchorList destination;
  buildStraightChain(destination, {{9, 9, 9}}, {1, 0, 0});
  destination.totalLength = -1.0;
  copyAnchorList(destination, source);
  ASSERT_EQ(destination.count, 3);
  EXPECT_EQ(destination.totalLength, -1.0);  // not copied
  const Anchor* d = destination.head;
  for (const Anchor* s = source.head; s != nullptr; s = s->next, d = d->next) {
    ASSERT_NE(d, s);
    EXPECT_EQ(d->name, s->name);
    EXPECT_EQ(d->pos, s->pos);
    EXPECT_EQ(d->hasSegment, s->hasSegment);
    EXPECT_EQ(d->segmentLength, s->segmentLength);
    EXPECT_EQ(d->segment.arcTable.entries, s->segment.arcTable.entries);
    EXPECT_EQ(d->segment.c3, s->segment.c3);
    EXPECT_EQ(d->segment.roll1, s->segment.roll1);
  }
  EXPECT_EQ(destination.tail->prev->next, destination.tail);
  EXPECT_EQ(destination.tail->next, nullptr);
  // The copy's table is its own.
  source.head->segment.arcTable.entries[0] = 100.0;
  EXPECT_NE(destination.head->segment.arcTable.entries[0], 100.0);
}

// A 40-byte name keeps only its first 31 bytes, while a shorter name is kept whole.
TEST(AnchorList, NamesAreCutTo31Bytes) {
  Anchor a;
  setAnchorName(a, std::string(40, 'x'));
  EXPECT_EQ(a.name, std::string(31, 'x'));
  setAnchorName(a, "Null");
  EXPECT_EQ(a.name, "Null");
}

// A segment starts at an anchor and runs to the next one, so the tail has none, and segment 1
// begins at anchor 1's position (0, 0, 3).
TEST(SegmentBuild, ChainOfNAnchorsHasNMinusOneSegments) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 3}, {0, 0, 6}, {0, 0, 9}}, {0, 0, 3});
  int segments = 0;
  for (const Anchor* a = list.head; a != nullptr; a = a->next) {
    segments += a->hasSegment ? 1 : 0;
  }
  EXPECT_EQ(segments, 3);
  EXPECT_FALSE(list.tail->hasSegment);
  EXPECT_EQ(anchorAt(list, 1)->segment.p0, (Vector3{0, 0, 3}));
}

TEST(SegmentBuild, ControlPointsUseTheStoredTangents) {
  AnchorList list;
  Anchor& a = appendItemLikeAnchor(list, {1, 2, 3}, {3, 0, 6});
  Anchor& b = appendItemLikeAnchor(list, {7, 2, 3}, {0, 9, 0});
  rebuildSegments(list);
  // The start handle is pos + tanN / 3 and the end handle is the successor's pos + tanP / 3, and
  // an item-like anchor stores tanP as -tanN, which gives the first expectation.
  constexpr double third = 1.0 / 3.0;
  EXPECT_EQ(a.segment.p1, a.pos + a.tanN * third);
  EXPECT_EQ(a.segment.p2, b.pos - b.tanN * third);
  // A stored rest chain keeps tangents that are not opposite.
  b.tanP = {1, 1, 1};
  rebuildSegments(list);
  EXPECT_EQ(a.segment.p2, b.pos + (Vector3{1, 1, 1}) * third);
  // The curve is the Hermite curve: end derivatives tanN and -tanP.
  const Vector3 d1 = segmentDerivative(a.segment, 1.0);
  EXPECT_NEAR(d1.x, -1.0, 1e-12);
  EXPECT_NEAR(d1.z, -1.0, 1e-12);
}

// With no record and no items, both anchors read as the origin, so the segment has zero length and
// is marked degenerate, and its start scale is the unit scale of an item-less anchor.
TEST(SegmentBuild, AnchorsWithoutItemsMakeASegmentAtTheOrigin) {
  AnchorList list;
  appendAnchor(list);
  appendAnchor(list);
  refreshChain(list, 0.0, nullptr);
  const Segment& s = list.head->segment;
  EXPECT_TRUE(s.degenerate);
  EXPECT_EQ(s.p0, Vector3{});
  EXPECT_EQ(s.scaleU0, 1.0);
}

class ReadAnchor : public ::testing::Test {
 protected:
  FakeItemInfo info;
};

// The bank comes from rotation[2] (0.25), the tangent scale from scaling[2] (5), the up scale from
// scaling[1] (3) and the right scale from scaling[0] (2). The heading of a quarter turn moves only
// the axes, which are checked against itemWorldAxes.
TEST_F(ReadAnchor, TakesPositionAxesBankAndScales) {
  FakeItem item;
  item.worldPosition[0] = 4.0;
  item.worldPosition[2] = -2.0;
  item.rotation[0] = kPi / 2.0;
  item.rotation[2] = 0.25;
  item.scaling[0] = 2.0;
  item.scaling[1] = 3.0;
  item.scaling[2] = 5.0;
  Anchor a;
  a.item = info.add(item);
  readAnchorFromItem(a, 0.0, info.record());
  EXPECT_EQ(a.pos, (Vector3{4, 0, -2}));
  EXPECT_EQ(a.rotate, 0.25);
  EXPECT_EQ(a.tangentScale, 5.0);
  EXPECT_EQ(a.scaleU, 3.0);
  EXPECT_EQ(a.scaleR, 2.0);
  const WorldAxes axes = itemWorldAxes(a.item, 0.0, info.record());
  EXPECT_EQ(a.tanN, axes.forward * 5.0);
  EXPECT_EQ(a.tanP, -a.tanN);
  EXPECT_EQ(a.up, axes.up);
  EXPECT_EQ(a.right, axes.right);
}

// Zero, negative and NaN scales, and 0.0009, all become 0.001. With no rotation the forward axis
// is +Z, so tanN is (0, 0, 0.001).
TEST_F(ReadAnchor, TangentScaleNeverBelowAThousandth) {
  for (double z : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), 0.0009}) {
    FakeItem item;
    item.scaling[2] = z;
    Anchor a;
    a.item = info.add(item);
    readAnchorFromItem(a, 0.0, info.record());
    EXPECT_EQ(a.tangentScale, 0.001) << z;
    EXPECT_EQ(a.tanN, (Vector3{0, 0, 0.001})) << z;
  }
}

// With no item, earlier values are overwritten rather than kept: position and axes are zeroed, the
// bank is 0 and every scale is 1.
TEST_F(ReadAnchor, NoItemMeansOriginAndUnitScales) {
  Anchor a;
  a.pos = {1, 2, 3};
  a.up = {0, 1, 0};
  a.scaleU = 4.0;
  a.rotate = 1.0;
  readAnchorFromItem(a, 0.0, info.record());
  EXPECT_EQ(a.pos, Vector3{});
  EXPECT_EQ(a.up, Vector3{});
  EXPECT_EQ(a.tanP, Vector3{});
  EXPECT_EQ(a.rotate, 0.0);
  EXPECT_EQ(a.scaleU, 1.0);
  EXPECT_EQ(a.tangentScale, 1.0);
}

// A null record skips the read altogether, so y stays at the 8 read before, even though the item
// now says 9.
TEST_F(ReadAnchor, NoServiceKeepsTheLastValues) {
  FakeItem item;
  item.worldPosition[1] = 8.0;
  Anchor a;
  a.item = info.add(item);
  readAnchorFromItem(a, 0.0, info.record());
  info.item(a.item).worldPosition[1] = 9.0;
  readAnchorFromItem(a, 0.0, nullptr);
  EXPECT_EQ(a.pos.y, 8.0);
}

TEST_F(ReadAnchor, RefreshReadsEveryAnchorBeforeBuilding) {
  FakeItem first;
  first.scaling[2] = 6.0;
  FakeItem second = first;
  second.worldPosition[2] = 6.0;
  AnchorList list;
  appendAnchor(list).item = info.add(first);
  appendAnchor(list).item = info.add(second);
  refreshChain(list, 0.0, info.record());
  ASSERT_TRUE(list.head->hasSegment);
  // The segment already sees the successor's freshly read position and tangent.
  EXPECT_EQ(list.head->segment.p3, (Vector3{0, 0, 6}));
  EXPECT_EQ(list.head->segment.p2, (Vector3{0, 0, 4}));
}

}  // namespace
