// The binding pass (bindPoint, with what it keeps between points) against the
// reference binding of every point on its own (bindPointLiteral): the same bits
// in every field, on random chains and clouds at every quality from 1 to 64,
// and whenever the rest chain, the quality or the points change under it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "deform/bind_point.h"
#include "geometry/curve.h"
#include "link_fixture.h"

namespace {

::testing::AssertionResult sameBits(const PointBinding& pass, const PointBinding& literal) {
  if (std::memcmp(&pass, &literal, sizeof(PointBinding)) == 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "flags " << pass.flags << "/" << literal.flags << ", segment "
                                       << pass.segmentIndex << "/" << literal.segmentIndex << ", t " << pass.param
                                       << "/" << literal.param << ", length " << pass.arcLength << "/"
                                       << literal.arcLength << ", up " << pass.offsetUp << "/" << literal.offsetUp;
}

Vector3 randomVector(std::mt19937_64& rng, double scale) {
  std::uniform_real_distribution<double> u(-scale, scale);
  const double x = u(rng);
  const double y = u(rng);
  const double z = u(rng);
  return {x, y, z};
}

// A curved, twisted rest chain of 2 to 7 anchors with scales and banks.
void randomChain(std::mt19937_64& rng, AnchorList& chain, int quality) {
  clearAnchorList(chain);
  const int anchors = 2 + static_cast<int>(rng() % 6);
  Vector3 pos{};
  for (int i = 0; i < anchors; ++i) {
    pos = pos + randomVector(rng, 5.0);
    Anchor& a = appendAnchor(chain);
    a.pos = pos;
    a.tanN = randomVector(rng, 8.0);
    a.tanP = -a.tanN;
    a.up = normalized(cross(a.tanN, randomVector(rng, 1.0)));
    a.right = normalized(cross(a.up, a.tanN));
    a.rotate = randomVector(rng, 3.0).x;
    a.scaleU = 0.5 + std::abs(randomVector(rng, 1.0).y);
    a.scaleR = 0.5 + std::abs(randomVector(rng, 1.0).z);
  }
  finishChain(chain, quality);
}

using BindingPass = LinkFixture;

// Random clouds around random chains, and rings of points that share their
// place on the chain, bound one after another as a pass binds a mesh.
TEST_F(BindingPass, EqualsTheLiteralBindingAtEveryQuality) {
  std::mt19937_64 rng(64);
  int inside = 0;
  for (int quality = 1; quality <= 64; ++quality) {
    SCOPED_TRACE("quality " + std::to_string(quality));
    spline.transformQuality = quality;
    for (int chain = 0; chain < 4; ++chain) {
      randomChain(rng, rest, quality);
      std::vector<Vector3> points;
      for (int k = 0; k < 60; ++k) {
        points.push_back(rest.tail->pos * 0.5 + randomVector(rng, 10.0));
      }
      const Segment& s = rest.head->segment;
      for (double t : {0.0, 0.3, 1.0}) {
        for (int k = 0; k < 12; ++k) {
          const double a = 6.283185307179586 * k / 12;
          points.push_back(segmentPoint(s, t) + std::cos(a) * rest.head->up + std::sin(a) * rest.head->right);
        }
      }
      for (const Vector3& q : points) {
        PointBinding pass;
        PointBinding literal;
        bindPoint(link, q, pass);
        bindPointLiteral(link, q, literal);
        EXPECT_TRUE(sameBits(pass, literal));
        inside += pass.flags == kBindingBound ? 1 : 0;
      }
      if (HasFailure()) {
        return;
      }
    }
  }
  EXPECT_GT(inside, 10000);
}

// The link keeps places between points: a rest chain rebuilt in place (a new
// "Set Rest Position", a chain read again), another quality or another object
// placement must never see a place kept from before.
TEST_F(BindingPass, NothingKeptOutlivesTheRestChainOrTheQuality) {
  const Vector3 q{0.3, 1.0, 4.0};
  auto expectSame = [&](const char* what) {
    PointBinding pass;
    PointBinding literal;
    bindPoint(link, q, pass);
    bindPointLiteral(link, q, literal);
    EXPECT_TRUE(sameBits(pass, literal)) << what;
    EXPECT_EQ(pass.flags, kBindingBound) << what;
  };
  expectSame("first");
  // The same chain object, its anchors moved and rebuilt.
  for (Anchor* a = rest.head; a != nullptr; a = a->next) {
    a->pos = a->pos + Vector3{0.2, 0, 0};
    a->scaleU = 2.0;
  }
  finishChain(rest, spline.transformQuality);
  expectSame("anchors moved");
  // The same anchors, scales changed: only the segments rebuilt.
  rest.head->scaleR = 3.0;
  rebuildSegments(rest);
  expectSame("segments rebuilt");
  // Lengths rebuilt at another quality, and binding at it.
  spline.transformQuality = 5;
  buildChainLengths(rest, 5);
  expectSame("quality 5");
  // Another chain object made where the first one was.
  AnchorList other;
  copyAnchorList(other, rest);
  other.head->pos = {0, 0, -1};
  finishChain(other, 5);
  spline.restChain = &other;
  expectSame("another chain");
  // The object moved: the same undeformed point lies elsewhere in the world.
  link.placement.position = {0, 0, 0.5};
  expectSame("object moved");
}

}  // namespace
