#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>

#include "geometry/arc_length.h"
#include "geometry/curve.h"
#include "geometry_support.h"

namespace {

// Straight segment from the origin to (0, 0, 6) at constant speed 6.
class StraightChain : public ::testing::Test {
 protected:
  void SetUp() override { buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}}, {0, 0, 6}); }
  const Segment& segment() const { return list.head->segment; }
  AnchorList list;
};

TEST_F(StraightChain, TableEntriesGrowLinearly) {
  const int n = 32;
  buildChainLengths(list, n);
  ASSERT_EQ(segment().sampleCount, n);
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(segment().arcTable.entries[k], 6.0 * (k + 1) / n, 1e-12) << k;
  }
  EXPECT_NEAR(list.head->segmentLength, 6.0, 1e-12);
  EXPECT_EQ(list.totalLength, list.head->segmentLength);
}

TEST_F(StraightChain, ParameterAtHalfTheLengthNeedsNoNewtonStep) {
  buildChainLengths(list, 32);
  // The first guess s / L is already within tolerance, so it comes back untouched.
  EXPECT_EQ(parameterAtLength(segment(), 3.0, 10, 0.01), 3.0 / list.head->segmentLength);
  EXPECT_NEAR(lengthAtParameter(segment(), 0.5), 3.0, 1e-12);
}

TEST_F(StraightChain, LengthAtParameterOutsideTheRange) {
  buildChainLengths(list, 8);
  EXPECT_EQ(lengthAtParameter(segment(), -1.5), 0.0);
  EXPECT_EQ(lengthAtParameter(segment(), 1.0), segment().arcTable.entries[7]);
  EXPECT_EQ(lengthAtParameter(segment(), 2.0), segment().arcTable.entries[7]);
}

TEST_F(StraightChain, TableKeepsItsStorageWhenShrunk) {
  buildArcTable(list.head->segment, 64);
  const double* storage = segment().arcTable.entries.data();
  buildArcTable(list.head->segment, 4);
  EXPECT_EQ(segment().sampleCount, 4);
  EXPECT_EQ(segment().arcTable.entries.data(), storage);
  EXPECT_NEAR(segment().arcTable.entries[3], 6.0, 1e-12);
}

TEST(ArcLength, SingleSampleIsTheChord) {
  AnchorList list;
  appendItemLikeAnchor(list, {0, 0, 0}, {5, 0, 0});
  appendItemLikeAnchor(list, {3, 4, 0}, {0, 5, 0});
  rebuildSegments(list);
  buildArcTable(list.head->segment, 1);
  EXPECT_DOUBLE_EQ(list.head->segment.arcTable.entries[0], 5.0);
}

TEST(ArcLength, ZeroLengthSegmentGivesParameterZero) {
  AnchorList list;
  buildStraightChain(list, {{1, 1, 1}, {1, 1, 1}}, {0, 0, 0});
  buildChainLengths(list, 16);
  EXPECT_EQ(list.totalLength, 0.0);
  EXPECT_EQ(parameterAtLength(list.head->segment, 2.0, 10, 0.01), 0.0);
}

TEST(ArcLength, IntegralAgreesWithFineTableOnCurves) {
  std::mt19937_64 rng(21);
  for (int i = 0; i < 100; ++i) {
    Segment s = randomSegment(rng);
    buildArcTable(s, 4096);
    EXPECT_NEAR(integratedLength(s, 1.0, 96), s.arcTable.entries[4095], 1e-3 * s.arcTable.entries[4095]);
    EXPECT_NEAR(integratedLength(s, 0.5, 96), lengthAtParameter(s, 0.5), 1e-3 * s.arcTable.entries[4095]);
  }
}

// Simpson's rule is exact for speeds of degree up to 3, so on straight segments
// (constant speed, and a speed quadratic in t) it must give the length to
// rounding for every t and every sample count. A sum that drops its last odd or
// even sample, or samples the wrong places, is off by up to a third.
TEST(ArcLength, IntegralIsExactWhereTheSpeedIsAPolynomial) {
  struct Case {
    const char* what;
    double endTangent;            // tanN of both anchors, along the segment
    double (*length)(double t);   // the exact length from p0 to B(t)
  };
  const Case cases[] = {
      {"constant speed 6", 6.0, [](double t) { return 6.0 * t; }},
      // z(t) = 2 h10 + 6 h01 + 2 h11, so z'(t) = -24 t^2 + 24 t + 2 > 0.
      {"quadratic speed", 2.0, [](double t) { return t * (2.0 + t * (12.0 - 8.0 * t)); }},
  };
  for (const Case& c : cases) {
    AnchorList list;
    buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}}, {0, 0, c.endTangent});
    const Segment& s = list.head->segment;
    int checked = 0;
    for (int n = 1; n <= 100; ++n) {
      for (int k = 1; k <= 1000; ++k) {
        const double t = (k - 0.37) / 1000.0;
        const double expected = c.length(t);
        const double got = integratedLength(s, t, n);
        if (std::abs(got - expected) > 1e-12 * expected) {
          ADD_FAILURE() << c.what << ": n " << n << ", t " << t << ": " << got << " instead of " << expected;
          return;
        }
        ++checked;
      }
    }
    EXPECT_EQ(checked, 100000) << c.what;
  }
}

TEST(ArcLength, IntegralOfNothing) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}}, {0, 0, 6});
  const Segment& s = list.head->segment;
  EXPECT_EQ(integratedLength(s, 0.0, 96), 0.0);
  EXPECT_EQ(integratedLength(s, -0.5, 96), 0.0);
  EXPECT_EQ(integratedLength(s, 0.5, 0), 0.0);
  EXPECT_NEAR(integratedLength(s, 0.5, 96), 3.0, 1e-12);
}

TEST(ArcLength, SegmentsNeverBuiltGiveNoLength) {
  Segment s;
  EXPECT_EQ(lengthAtParameter(s, 0.5), 0.0);
  EXPECT_EQ(parameterAtLength(s, 1.0, 10, 0.01), 0.0);
}

// A table too large to allocate must not bring the host down: the segment simply
// has no table. The address-space limit makes the allocation fail on any machine;
// the sanitizers reserve far more address space than the limit, so the check runs
// in plain builds only.
#if defined(__SANITIZE_ADDRESS__)
#define FLEXMORPH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLEXMORPH_UNDER_ASAN 1
#endif
#endif

// The address-space limit is POSIX's (setrlimit): not on Windows.
#if !defined(FLEXMORPH_UNDER_ASAN) && !defined(_WIN32)
TEST(ArcLengthDeathTest, TableThatCannotBeAllocatedIsNoTable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 2ull << 30;  // 2 GiB; the table wants 16
        setrlimit(RLIMIT_AS, &limit);
        AnchorList list;
        buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}, {0, 0, 12}}, {0, 0, 6});
        buildChainLengths(list, INT_MAX);
        const bool noTable = list.head->segment.sampleCount == 0 && list.head->segmentLength == 0.0 &&
                             list.totalLength == 0.0 && lengthAtParameter(list.head->segment, 0.5) == 0.0 &&
                             placeAtLength(list, 3.0).index == list.count;
        std::exit(noTable ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

// Three segments of length 6 along Z.
class ThreeSegments : public ::testing::Test {
 protected:
  void SetUp() override {
    buildStraightChain(list, {{0, 0, 0}, {0, 0, 6}, {0, 0, 12}, {0, 0, 18}}, {0, 0, 6});
    buildChainLengths(list, 32);
  }
  AnchorList list;
};

TEST_F(ThreeSegments, PlacesAlongTheChain) {
  EXPECT_NEAR(list.totalLength, 18.0, 1e-11);
  struct Case {
    double length;
    int index;
    double value;
  };
  for (const Case c : {Case{0.0, -1, 0.0}, Case{-2.5, -1, -2.5}, Case{3.0, 0, 0.5}, Case{9.0, 1, 0.5},
                       Case{16.5, 2, 0.75}}) {
    const LengthPlace p = placeAtLength(list, c.length);
    EXPECT_EQ(p.index, c.index) << c.length;
    EXPECT_NEAR(p.value, c.value, 1e-9) << c.length;
  }
}

TEST_F(ThreeSegments, ExactTotalLengthEndsTheLastSegment) {
  const LengthPlace p = placeAtLength(list, list.totalLength);
  EXPECT_EQ(p.index, 2);
  EXPECT_EQ(p.value, 1.0);
}

TEST_F(ThreeSegments, BeyondTheEndGivesTheOvershoot) {
  const LengthPlace p = placeAtLength(list, list.totalLength + 1.5);
  EXPECT_EQ(p.index, 4);
  EXPECT_NEAR(p.value, 1.5, 1e-12);
}

TEST_F(ThreeSegments, RoundingLeftOverEveryRemainingLengthEndsTheLastSegment) {
  // The total carries a little more than the segments add up to when subtracted one
  // by one: a length just at the total then exceeds every remaining segment length.
  list.totalLength = std::nextafter(list.totalLength, 100.0);
  const LengthPlace p = placeAtLength(list, list.totalLength);
  EXPECT_EQ(p.index, 2);
  EXPECT_EQ(p.value, 1.0);
}

TEST_F(ThreeSegments, SegmentLessAnchorsStillCountInTheIndex) {
  list.head->hasSegment = false;  // as if the first segment were absent
  const LengthPlace p = placeAtLength(list, 3.0);
  EXPECT_EQ(p.index, 1);
  EXPECT_NEAR(p.value, 0.5, 1e-9);
}

TEST(ArcLength, OneAnchorChainHasNoLength) {
  AnchorList list;
  buildStraightChain(list, {{0, 0, 0}}, {0, 0, 1});
  buildChainLengths(list, 32);
  EXPECT_EQ(list.totalLength, 0.0);
  EXPECT_EQ(placeAtLength(list, 1.0).index, 1);
}

}  // namespace
