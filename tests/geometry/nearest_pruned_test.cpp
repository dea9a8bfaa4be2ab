#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "geometry/curve.h"
#include "geometry/nearest_pruned.h"
#include "geometry_support.h"

namespace {

void expectSamePlace(const ChainPlace& pruned, const ChainPlace& literal) {
  EXPECT_EQ(pruned.anchor, literal.anchor);
  EXPECT_EQ(pruned.segmentIndex, literal.segmentIndex);
  EXPECT_EQ(pruned.t, literal.t);
  EXPECT_EQ(pruned.distance, literal.distance);
}

// Random chains of 1 to 40 anchors (longer ones than the segments kept on the
// stack), curved and twisted, every quality from 1 to 64 five times, points near
// and far; searched one point at a time and with the chain prepared once.
TEST(NearestPruned, IdenticalToTheLiteralScanOnRandomChains) {
  std::mt19937_64 rng(61);
  std::uniform_int_distribution<int> anchors(1, 40);
  std::uniform_real_distribution<double> spread(0.5, 30.0);
  int placesFound = 0;
  for (int chain = 0; chain < 320; ++chain) {
    AnchorList list;
    const int n = anchors(rng);
    Vector3 pos{};
    for (int i = 0; i < n; ++i) {
      pos = pos + randomVector(rng, 6.0);
      appendItemLikeAnchor(list, pos, randomVector(rng, 10.0), normalized(randomVector(rng, 1.0)));
    }
    rebuildSegments(list);
    const int quality = 1 + chain % 64;
    const double range = spread(rng);
    PreparedChain prepared;
    prepared.prepare(list, quality);
    for (int k = 0; k < 100; ++k) {
      const Vector3 point = pos * 0.5 + randomVector(rng, range);
      const ChainPlace literal = nearestOnChain(list, point, quality);
      expectSamePlace(nearestOnChainPruned(list, point, quality), literal);
      expectSamePlace(prepared.nearest(point), literal);
      placesFound += literal.anchor != nullptr ? 1 : 0;
    }
    if (HasFailure()) {
      break;
    }
  }
  EXPECT_GT(placesFound, 0);
}

// Points placed exactly on anchors, just beside them (refined from an end
// sample) and equal-distance places: ties must go the literal scan's way.
TEST(NearestPruned, TiesGoToTheEarlierSegment) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}, {0, 0, 12}, {0, 0, 18}}, {0, 0, 6});
  // A symmetric chain folded back on itself: segments 0 and 2 coincide.
  AnchorList folded;
  appendItemLikeAnchor(folded, {0, 0, 0}, {0, 0, 6});
  appendItemLikeAnchor(folded, {0, 0, 6}, {0, 0, 6});
  appendItemLikeAnchor(folded, {0, 0, 0}, {0, 0, 6});
  appendItemLikeAnchor(folded, {0, 0, 6}, {0, 0, 6});
  rebuildSegments(folded);
  for (const AnchorList* chain : {&list, &folded}) {
    for (double z : {0.0, 0.01, 3.0, 5.99, 6.0, 6.01, 7.5, 11.9, 12.0, 17.99, 18.0, 18.01, 25.0, -4.0}) {
      for (double side : {0.0, 1.0, 5.0}) {
        const Vector3 point{side, 0, z};
        expectSamePlace(nearestOnChainPruned(*chain, point, 32), nearestOnChain(*chain, point, 32));
      }
    }
  }
}

// Two samples of one scan at exactly the same distance: on a straight segment run
// at constant speed, a point level with the middle of two neighbouring samples
// (of the coarse scan or of a refining one) is equally far from both. The first
// sample must win, as in the literal scan, whether the point is on the line or
// beside it, and whether the quality is a power of two or not.
TEST(NearestPruned, EqualDistancesInsideAScanGoToTheFirstSample) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}}, {0, 0, 6});
  const Segment& s = list.head->segment;
  int ties = 0;
  for (int quality : {8, 16, 30, 32}) {
    for (double spacing : {1.0 / quality, 2.0 / quality / quality, 4.0 / quality / quality / quality}) {
      for (int k : {0, 1, 5, quality / 2, quality - 2}) {
        const double t = (k + 0.5) * spacing;
        for (double side : {0.0, 0.5, 3.0}) {
          const Vector3 point{side, 0, 6.0 * t};
          const double below = length(point - segmentPoint(s, k * spacing));
          const double above = length(point - segmentPoint(s, (k + 1) * spacing));
          ties += below == above ? 1 : 0;
          expectSamePlace(nearestOnChainPruned(list, point, quality), nearestOnChain(list, point, quality));
        }
      }
    }
  }
  EXPECT_GT(ties, 100);  // the points do fall on exact ties
}

// Chains of every awkward shape, far from the origin and tiny, searched at
// qualities on and off powers of two (and beyond the pruned scans' reach), from
// points on the curve, a hair away, near, at tube distance and far away.
TEST(NearestPruned, IdenticalAcrossShapesScalesAndQualities) {
  enum Shape { kCurved, kZeroHandles, kNearCusp, kLooped, kCoincidentAnchors, kFoldedBack };
  struct Case {
    const char* name;
    Shape shape;
    double scale;
    double offset;
  };
  const Case cases[] = {
      {"curved", kCurved, 1.0, 0.0},
      {"straight with zero handles", kZeroHandles, 1.0, 0.0},
      {"near cusps", kNearCusp, 1.0, 0.0},
      {"loops", kLooped, 1.0, 0.0},
      {"coincident anchors", kCoincidentAnchors, 1.0, 0.0},
      {"folded back", kFoldedBack, 1.0, 0.0},
      {"far from the origin", kCurved, 1.0, 1e5},
      {"large", kLooped, 1e4, 0.0},
      {"tiny", kCurved, 1e-4, 0.0},
      {"tiny and far", kCurved, 1e-3, 1e3},
  };
  const int qualities[] = {1, 2, 3, 7, 16, 30, 32, 33, 64, 256, 257, 300};
  std::mt19937_64 rng(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int chain = 0; chain < 12; ++chain) {
      AnchorList list;
      const int n = 2 + static_cast<int>(rng() % 6);
      Vector3 pos{c.offset, -c.offset, c.offset};
      for (int i = 0; i < n; ++i) {
        pos = pos + randomVector(rng, 6.0 * c.scale);
        Vector3 tangent = randomVector(rng, 10.0 * c.scale);
        if (c.shape == kZeroHandles) {
          tangent = {0, 0, 0};
        } else if (c.shape == kNearCusp && i % 2 == 1) {
          tangent = tangent * 1e-9;
        } else if (c.shape == kLooped) {
          tangent = tangent * 8.0;
        }
        if (c.shape == kCoincidentAnchors && i == 1) {
          pos = list.head->pos;
        }
        if (c.shape == kFoldedBack && i >= 2) {
          pos = anchorAt(list, i - 2)->pos;
          tangent = anchorAt(list, i - 2)->tanN;
        }
        appendItemLikeAnchor(list, pos, tangent);
      }
      rebuildSegments(list);
      const int quality = qualities[chain % std::size(qualities)];
      PreparedChain prepared;
      prepared.prepare(list, quality);
      for (int k = 0; k < 40; ++k) {
        const Segment& s = anchorAt(list, static_cast<int>(rng() % (n - 1)))->segment;
        const double t = k % 4 == 0 ? static_cast<double>(rng() % (quality + 1)) / quality
                                    : std::uniform_real_distribution<double>(0.0, 1.0)(rng);
        const double away[] = {0.0, 1e-9, 0.05, 1.0, 40.0};
        const Vector3 point = segmentPoint(s, t) + randomVector(rng, away[k % 5] * c.scale);
        const ChainPlace literal = nearestOnChain(list, point, quality);
        expectSamePlace(nearestOnChainPruned(list, point, quality), literal);
        expectSamePlace(prepared.nearest(point), literal);
      }
      if (HasFailure()) {
        return;
      }
    }
  }
}

TEST(NearestPruned, ChainsWithoutSegmentsAndPointsThatAreNotNumbers) {
  AnchorList empty;
  EXPECT_EQ(nearestOnChainPruned(empty, {0, 0, 0}, 32).anchor, nullptr);
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}, {0, 0, 12}}, {0, 0, 6});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const Vector3& p : {Vector3{nan, 0, 0}, Vector3{0, inf, 0}, Vector3{1e300, -1e300, 1e300}}) {
    expectSamePlace(nearestOnChainPruned(list, p, 32), nearestOnChain(list, p, 32));
  }
}

// Points on a tube around a chain, as a mesh bound to it would be.
TEST(NearestPruned, IdenticalOnATube) {
  AnchorList list;
  for (int i = 0; i <= 8; ++i) {
    appendItemLikeAnchor(list, {4.0 * std::sin(0.6 * i), 0, 6.0 * i}, {2.4 * std::cos(0.6 * i), 0, 6.0});
  }
  rebuildSegments(list);
  for (int ring = 0; ring < 400; ++ring) {
    const double z = -2.0 + 52.0 * ring / 400.0;
    for (int k = 0; k < 24; ++k) {
      const double a = 6.283185307179586 * k / 24.0;
      const Vector3 point{4.0 * std::sin(0.1 * z) + std::cos(a), std::sin(a), z};
      expectSamePlace(nearestOnChainPruned(list, point, 32), nearestOnChain(list, point, 32));
    }
  }
}

// The scan that stops when its step no longer moves t stops at the same sample.
TEST(NearestPruned, IdenticalWhenTheStepStallsAtHugeQuality) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}}, {0, 0, 6});
  for (const Vector3& p : {Vector3{0, 0, 2}, Vector3{1, 0.5, 4.1}}) {
    expectSamePlace(nearestOnChainPruned(list, p, 1 << 22), nearestOnChain(list, p, 1 << 22));
  }
}

}  // namespace
