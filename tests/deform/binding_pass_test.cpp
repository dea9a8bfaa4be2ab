// The binding pass (bindPoint, with what it keeps between points, and
// bindingPass over a whole mesh on one or several threads) against the
// reference binding of every point on its own (bindPointLiteral): the same bits
// in every field, on random chains and clouds and on a curved S at every
// quality from 1 to 64, and whenever the rest chain, the quality or the points
// change under it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "deform/bind_point.h"
#include "deform/binding_pass.h"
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

// The rest spline of a user's S: six anchors along Z displaced in X by
// sin(2 pi t), tangents along Z, and a tube of rings around Z with points
// inside, outside and beyond the ends.
class CurvedPass : public LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    clearAnchorList(rest);
    for (int k = 0; k < 6; ++k) {
      const double t = k / 5.0;
      appendZAnchor(rest, {std::sin(6.283185307179586 * t), 0.0, 10.0 * t}, 2.0);
    }
    finishChain(rest, spline.transformQuality);
    for (int ring = 0; ring < 14; ++ring) {
      const double z = -1.0 + 12.0 * ring / 13.0;
      for (int k = 0; k < 9; ++k) {
        const double a = 6.283185307179586 * k / 9;
        const double r = 0.2 + 0.3 * (k % 3);
        points.push_back({r * std::cos(a), r * std::sin(a), z});
      }
    }
  }

  // The mesh bound by the pass with `threads` threads, lengths completed.
  std::vector<PointBinding> pass(int threads) {
    resizePointCache(link, 0);
    resizePointCache(link, points.size());
    EXPECT_EQ(bindingPass(link, points, threads), points.size());
    EXPECT_EQ(bindingPass(link, points, threads), 0u) << "bound twice";
    EXPECT_EQ(link.arcLengthsPending, !spline.fixLength);
    completeArcLengths(link, threads);
    return link.pointCache;
  }

  std::vector<Vector3> points;
};

TEST_F(CurvedPass, EqualsTheLiteralBindingAtEveryQualityAndThreadCount) {
  int inside = 0;
  for (int quality = 1; quality <= 64; ++quality) {
    SCOPED_TRACE("quality " + std::to_string(quality));
    spline.transformQuality = quality;
    finishChain(rest, quality);
    std::vector<PointBinding> literal(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      bindPointLiteral(link, points[i], literal[i]);
      inside += literal[i].flags == kBindingBound ? 1 : 0;
    }
    for (bool fixLength : {false, true}) {
      spline.fixLength = fixLength;
      for (int threads : {1, 3}) {
        const std::vector<PointBinding> bound = pass(threads);
        for (std::size_t i = 0; i < points.size(); ++i) {
          ASSERT_TRUE(sameBits(bound[i], literal[i]))
              << "point " << i << ", " << threads << " threads, fixLength " << fixLength;
        }
      }
    }
  }
  EXPECT_GT(inside, 64 * 80);
}

// A pass by parameter leaves the lengths for later; when Fix Length asks for
// them the rest chain may have changed (another "Set Rest Position" for another
// link, another quality): they are the lengths the bindings had when made.
TEST_F(CurvedPass, LengthsMadeLaterAreThoseOfTheChainBoundTo) {
  std::vector<PointBinding> literal(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    bindPointLiteral(link, points[i], literal[i]);
  }
  resizePointCache(link, points.size());
  bindingPass(link, points, 2);
  int pending = 0;
  for (const PointBinding& b : link.pointCache) {
    pending += arcLengthPending(b) ? 1 : 0;
  }
  EXPECT_GT(pending, 50);
  for (Anchor* a = rest.head; a != nullptr; a = a->next) {
    a->pos = a->pos + Vector3{0.5 * a->pos.z, 0, 0};
  }
  spline.transformQuality = 7;
  finishChain(rest, 7);
  completeArcLengths(link, 2);
  for (std::size_t i = 0; i < points.size(); ++i) {
    ASSERT_TRUE(sameBits(link.pointCache[i], literal[i])) << "point " << i;
  }
}

}  // namespace
