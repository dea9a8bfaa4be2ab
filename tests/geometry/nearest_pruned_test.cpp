#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "geometry/nearest_pruned.h"
#include "geometry_support.h"

namespace {

void expectSamePlace(const ChainPlace& pruned, const ChainPlace& literal) {
  EXPECT_EQ(pruned.anchor, literal.anchor);
  EXPECT_EQ(pruned.segmentIndex, literal.segmentIndex);
  EXPECT_EQ(pruned.t, literal.t);
  EXPECT_EQ(pruned.distance, literal.distance);
}

// Random chains of 1 to 40 anchors (longer ones than the bounds kept on the stack),
// curved and twisted, qualities from 1 to 40, points near and far.
TEST(NearestPruned, IdenticalToTheLiteralScanOnRandomChains) {
  std::mt19937_64 rng(61);
  std::uniform_int_distribution<int> anchors(1, 40);
  std::uniform_int_distribution<int> qualities(1, 40);
  std::uniform_real_distribution<double> spread(0.5, 30.0);
  int placesFound = 0;
  for (int chain = 0; chain < 300; ++chain) {
    AnchorList list;
    const int n = anchors(rng);
    Vector3 pos{};
    for (int i = 0; i < n; ++i) {
      pos = pos + randomVector(rng, 6.0);
      appendItemLikeAnchor(list, pos, randomVector(rng, 10.0), normalized(randomVector(rng, 1.0)));
    }
    rebuildSegments(list);
    const int quality = qualities(rng);
    const double range = spread(rng);
    for (int k = 0; k < 100; ++k) {
      const Vector3 point = pos * 0.5 + randomVector(rng, range);
      const ChainPlace literal = nearestOnChain(list, point, quality);
      expectSamePlace(nearestOnChainPruned(list, point, quality), literal);
      placesFound += literal.anchor != nullptr ? 1 : 0;
    }
    if (HasFailure()) {
      break;
    }
  }
  EXPECT_GT(placesFound, 0);
}

// Points placed exactly on anchors and equal-distance places: ties must go the
// literal scan's way.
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
    for (double z : {0.0, 3.0, 6.0, 7.5, 12.0, 18.0, 25.0, -4.0}) {
      for (double side : {0.0, 1.0, 5.0}) {
        const Vector3 point{side, 0, z};
        expectSamePlace(nearestOnChainPruned(*chain, point, 32), nearestOnChain(*chain, point, 32));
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
