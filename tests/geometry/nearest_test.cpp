#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "geometry/curve.h"
#include "geometry/nearest.h"
#include "geometry_support.h"

namespace {

TEST(Nearest, PointBesideTheMiddleOfAStraightSegment) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}}, {0, 0, 6});
  const ChainPlace p = nearestOnChain(list, {2, 1, 3}, 32);
  ASSERT_EQ(p.anchor, list.head);
  EXPECT_EQ(p.segmentIndex, 0);
  EXPECT_NEAR(p.t, 0.5, 1e-12);
  EXPECT_NEAR(p.distance, std::sqrt(5.0), 1e-12);
}

TEST(Nearest, TwoRefiningScansAroundTheBestCoarseSample) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}}, {0, 0, 6});
  // Beside t = 0.3 with Q = 8: coarse best 2/8, then 10/32 over [1/8, 3/8],
  // then 38/128 over [9/32, 11/32].
  const ChainPlace p = nearestOnChain(list, {1, 0, 1.8}, 8);
  EXPECT_EQ(p.t, 38.0 / 128.0);
  EXPECT_NEAR(p.distance, std::hypot(1.0, 1.8 - 6.0 * 38.0 / 128.0), 1e-12);
}

TEST(Nearest, ChainWithoutSegmentsFindsNothing) {
  AnchorList list;
  EXPECT_EQ(nearestOnChain(list, {0, 0, 0}, 32).anchor, nullptr);
  buildStraightChain(list, {{0, 0, 0}}, {0, 0, 1});
  EXPECT_EQ(nearestOnChain(list, {0, 0, 0}, 32).anchor, nullptr);
}

TEST(Nearest, PointsBeyondTheEndsStayExactlyAtTheEnds) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}}, {0, 0, 6});
  EXPECT_EQ(nearestOnSegment(list.head->segment, {0, 1, -3}, 32).t, 0.0);
  const SegmentPlace end = nearestOnSegment(list.head->segment, {0, 1, 9}, 32);
  EXPECT_EQ(end.t, 1.0);
  EXPECT_NEAR(end.distance, std::sqrt(10.0), 1e-12);
  // Near and far, beside the axis or on it, at qualities whose steps do not add
  // up exactly to 1: the refining scans near an end must still end on it.
  for (int quality : {1, 3, 7, 8, 10, 32, 33, 100}) {
    for (double beyond : {1e-6, 0.01, 0.5, 3.0, 50.0}) {
      for (double side : {0.0, 0.2, 4.0}) {
        const Segment& s = list.head->segment;
        EXPECT_EQ(nearestOnSegment(s, {side, 0, -beyond}, quality).t, 0.0) << quality << " " << beyond;
        EXPECT_EQ(nearestOnSegment(s, {0, side, 6.0 + beyond}, quality).t, 1.0) << quality << " " << beyond;
      }
    }
  }
}

// Beyond the end of a curved chain, at qualities whose accumulated steps land
// just short of 1 (1/12, 1/20, ...): the near copy of the end that such a step
// gives is no sample of its own, so the point is found exactly at the end (and
// binds after it) instead of a rounding error inside the last segment.
TEST(Nearest, PointsBeyondACurvedChainsEndGetExactlyTheEnd) {
  std::mt19937_64 rng(12);
  int atTheEnd = 0;
  for (int quality = 1; quality <= 64; ++quality) {
    for (int chain = 0; chain < 6; ++chain) {
      AnchorList list;
      Vector3 pos{};
      for (int i = 0; i < 4; ++i) {
        pos = pos + randomVector(rng, 6.0);
        appendItemLikeAnchor(list, pos, randomVector(rng, 10.0), normalized(randomVector(rng, 1.0)));
      }
      rebuildSegments(list);
      const Vector3 along = normalized(list.tail->tanN);
      for (double beyond : {0.01, 1.0, 6.0, 20.0}) {
        const Vector3 side = normalized(cross(along, randomVector(rng, 1.0)));
        const ChainPlace p = nearestOnChain(list, list.tail->pos + beyond * along + 0.1 * side, quality);
        if (p.segmentIndex == 2 && p.t > 1.0 - 1e-9) {
          EXPECT_EQ(p.t, 1.0) << "quality " << quality << ", " << beyond << " beyond the end";
          ++atTheEnd;
        }
      }
    }
  }
  EXPECT_GT(atTheEnd, 600);
}

// Random chains and clouds at the lowest qualities: a segment's search that ends
// on an end of the segment has looked beside that end at its final step (1/Q^3
// or 2/Q^3 of the segment), as everywhere else: no place there is nearer. A
// search that stopped at the first refining step (1/Q^2) would miss the place
// 2/Q^3 inside whenever the nearest place lies between the two.
TEST(Nearest, EndsAreRefinedToTheFinalStepAtLowQualities) {
  std::mt19937_64 rng(3);
  int ends = 0;
  for (int quality : {1, 2, 3}) {
    const double inside = std::min(1.0, 2.0 / (quality * quality * quality));
    for (int chain = 0; chain < 40; ++chain) {
      AnchorList list;
      Vector3 pos{};
      for (int i = 0; i < 5; ++i) {
        pos = pos + randomVector(rng, 6.0);
        appendItemLikeAnchor(list, pos, randomVector(rng, 10.0), normalized(randomVector(rng, 1.0)));
      }
      rebuildSegments(list);
      for (int k = 0; k < 100; ++k) {
        const Vector3 point = pos * 0.5 + randomVector(rng, 12.0);
        for (const Anchor* a = list.head; a->next != nullptr; a = a->next) {
          const SegmentPlace p = nearestOnSegment(a->segment, point, quality);
          if (p.t != 0.0 && p.t != 1.0) {
            continue;
          }
          const double neighbour = p.t == 0.0 ? inside : 1.0 - inside;
          const double there = length(point - segmentPoint(a->segment, neighbour));
          EXPECT_LE(p.distance, there * (1.0 + 1e-12)) << "quality " << quality << ", t " << p.t;
          ++ends;
        }
      }
      if (HasFailure()) {
        return;
      }
    }
  }
  EXPECT_GT(ends, 3000);
}

// Where two segments meet they reach the same place, the anchor: measured from
// either segment it is one distance, and the earlier segment keeps the tie. So
// for points beside an inner anchor, across the curve there (the nearest place
// on both segments is the anchor itself), at every low and usual quality.
TEST(Nearest, AnInnerAnchorIsOnePlaceAndTheEarlierSegmentKeepsIt) {
  std::mt19937_64 rng(110);
  int ties = 0;
  for (int quality : {1, 2, 3, 8, 12, 32}) {
    for (int chain = 0; chain < 40; ++chain) {
      AnchorList list;
      Vector3 pos{};
      for (int i = 0; i < 4; ++i) {
        pos = pos + randomVector(rng, 6.0);
        appendItemLikeAnchor(list, pos, randomVector(rng, 10.0), normalized(randomVector(rng, 1.0)));
      }
      rebuildSegments(list);
      int index = 0;
      for (const Anchor* a = list.head; a->next != list.tail; a = a->next, ++index) {
        const Anchor& inner = *a->next;
        for (int k = 0; k < 10; ++k) {
          const Vector3 across = normalized(cross(inner.tanN, randomVector(rng, 1.0)));
          const Vector3 point = inner.pos + 0.05 * across;
          const SegmentPlace before = nearestOnSegment(a->segment, point, quality);
          const SegmentPlace after = nearestOnSegment(inner.segment, point, quality);
          if (before.t != 1.0 || after.t != 0.0) {
            continue;  // the curve comes nearer elsewhere on one of them
          }
          EXPECT_EQ(before.distance, after.distance) << "quality " << quality;
          const ChainPlace p = nearestOnChain(list, point, quality);
          if (p.segmentIndex == index + 1) {
            EXPECT_NE(p.t, 0.0) << "quality " << quality << ": the later segment took the anchor";
          }
          ++ties;
        }
      }
    }
  }
  EXPECT_GT(ties, 1500);
}

// A point a little inside a segment beside an anchor is found inside, where it
// is, not at the anchor: from both sides of an inner anchor and near the chain's
// ends, to the search's final resolution of 4/Q^3 of the segment. (Nearer to the
// anchor than half the final refining step, 1/Q^3 of the segment beside an end,
// the anchor's own sample wins and the search rightly ends there.)
TEST(Nearest, PointsJustInsideAnEndAreRefined) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}, {0, 0, 12}}, {0, 0, 6});
  struct Case {
    double z;
    int segment;
    double t;
  };
  int checked = 0;
  for (int quality : {8, 10, 32, 33}) {
    const double q = quality;
    for (double away : {0.2, 0.1, 0.03, 0.01}) {
      if (away / 6.0 < 1.0 / (q * q * q)) {
        continue;
      }
      const Case cases[] = {
          {away, 0, away / 6.0},
          {6.0 - away, 0, 1.0 - away / 6.0},
          {6.0 + away, 1, away / 6.0},
          {12.0 - away, 1, 1.0 - away / 6.0},
      };
      for (const Case& c : cases) {
        const ChainPlace p = nearestOnChain(list, {0.2, 0, c.z}, quality);
        EXPECT_EQ(p.segmentIndex, c.segment) << quality << " z " << c.z;
        EXPECT_NEAR(p.t, c.t, 4.0 / (q * q * q)) << quality << " z " << c.z;
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 4 * (3 + 4 + 4 + 4));
}

TEST(Nearest, InnerAnchorTieGoesToTheEarlierSegmentAtItsEnd) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}, {0, 0, 12}}, {0, 0, 6});
  // Both segments reach (0, 0, 6) exactly, at t = 1 and at t = 0.
  const Vector3 beside{3, 0, 6};
  const SegmentPlace first = nearestOnSegment(list.head->segment, beside, 32);
  const SegmentPlace second = nearestOnSegment(list.head->next->segment, beside, 32);
  ASSERT_EQ(first.distance, second.distance);
  const ChainPlace p = nearestOnChain(list, beside, 32);
  EXPECT_EQ(p.segmentIndex, 0);
  EXPECT_EQ(p.t, 1.0);
}

TEST(Nearest, StrictlySmallerDistanceWinsAcrossSegments) {
  std::mt19937_64 rng(31);
  for (int chain = 0; chain < 20; ++chain) {
    AnchorList list;
    for (int i = 0; i < 5; ++i) {
      appendItemLikeAnchor(list, randomVector(rng, 10.0), randomVector(rng, 8.0));
    }
    rebuildSegments(list);
    for (int i = 0; i < 20; ++i) {
      const Vector3 point = randomVector(rng, 14.0);
      const ChainPlace p = nearestOnChain(list, point, 16);
      int index = 0;
      for (const Anchor* a = list.head; a->next != nullptr; a = a->next, ++index) {
        const SegmentPlace s = nearestOnSegment(a->segment, point, 16);
        if (index < p.segmentIndex) {
          EXPECT_GT(s.distance, p.distance);
        } else {
          EXPECT_GE(s.distance, p.distance);
        }
      }
      // The end of a segment is measured to its anchor, where the next one starts.
      const Segment& found = anchorAt(list, p.segmentIndex)->segment;
      const Vector3 onCurve = p.t == 1.0 ? found.p3 : segmentPoint(found, p.t);
      EXPECT_EQ(p.distance, length(point - onCurve));
    }
  }
}

// A quality so large that the refining step no longer moves t must end the scan.
TEST(Nearest, RefiningStepTooSmallToMoveTheParameterStops) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}}, {0, 0, 6});
  const Segment& s = list.head->segment;
  const double lo = 0.5;
  const double hi = std::nextafter(0.5, 1.0);
  const SegmentPlace p = refineNearest(s, {1, 0, 3}, 1000, 2, lo, hi);
  EXPECT_TRUE(p.t == lo || p.t == hi);
  // The whole search at a quality whose second refinement stalls.
  const SegmentPlace q = nearestOnSegment(s, {0, 0, 2}, 1 << 24);
  EXPECT_NEAR(q.t, 1.0 / 3.0, 1e-13);
  EXPECT_NEAR(q.distance, 0.0, 1e-12);
}

}  // namespace
