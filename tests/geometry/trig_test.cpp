// The module's own sin and cos: within an ulp of the exact value everywhere a
// spline angle can be, and the same bits whichever way round the argument is.
// The exact value comes from the double-double path (about 100 bits).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "portable/trig.h"

namespace {

using portable::detail::Double2;

struct Exact {
  Double2 s, c;
};

Exact exactSinCos(double x) {
  Exact exact;
  EXPECT_TRUE(portable::detail::sinCos(x, exact.s, exact.c)) << x;
  return exact;
}

// |value - exact| in units of the last place of the exact value rounded.
double ulpsFrom(double value, Double2 exact) {
  const double magnitude = std::fabs(exact.hi + exact.lo);
  const double ulp = std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
  return std::fabs((value - exact.hi) - exact.lo) / ulp;
}

void expectWithinAnUlp(double x) {
  double s, c;
  portable::sinCos(x, s, c);
  const Exact exact = exactSinCos(x);
  EXPECT_LE(ulpsFrom(s, exact.s), 1.0) << "sin " << x;
  EXPECT_LE(ulpsFrom(c, exact.c), 1.0) << "cos " << x;
  EXPECT_EQ(portable::sin(x), s);
  EXPECT_EQ(portable::cos(x), c);
}

TEST(Trig, ArgumentsAtTheEdgesOfTheReduction) {
  const double pi = std::numbers::pi;
  for (double x : {1e-9, 0x1p-27, 0.1, 0.5, 1.0, pi / 4, std::nextafter(pi / 4, 1.0), pi / 2, 3 * pi / 4, pi,
                   3 * pi / 2, 2 * pi, 10.0, 100.0, 12345.678, 999999.0}) {
    expectWithinAnUlp(x);
    expectWithinAnUlp(-x);
  }
  // Right beside multiples of pi/2, where the reduced argument is all cancellation.
  for (double k = 1; k < 600000; k *= 3) {
    double x = k * (pi / 2);
    for (int step = 0; step < 4; ++step, x = std::nextafter(x, 2 * x)) expectWithinAnUlp(x);
  }
}

TEST(Trig, WithinAnUlpOverEveryRange) {
  std::mt19937_64 random(7);
  for (double range : {1e-6, 0.8, 7.0, 1e3, 9e5}) {
    std::uniform_real_distribution<double> argument(-range, range);
    double worstSin = 0.0, worstCos = 0.0;
    for (int i = 0; i < 20000; ++i) {
      const double x = argument(random);
      double s, c;
      portable::sinCos(x, s, c);
      const Exact exact = exactSinCos(x);
      worstSin = std::max(worstSin, ulpsFrom(s, exact.s));
      worstCos = std::max(worstCos, ulpsFrom(c, exact.c));
    }
    EXPECT_LE(worstSin, 0.9) << range;
    EXPECT_LE(worstCos, 0.9) << range;
  }
}

TEST(Trig, OddAndEvenToTheBit) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> argument(0.0, 50.0);
  for (int i = 0; i < 5000; ++i) {
    const double x = argument(random);
    double s, c, sNegative, cNegative;
    portable::sinCos(x, s, c);
    portable::sinCos(-x, sNegative, cNegative);
    ASSERT_EQ(sNegative, -s) << x;
    ASSERT_EQ(cNegative, c) << x;
  }
  double s, c;
  portable::sinCos(-0.0, s, c);
  EXPECT_TRUE(std::signbit(s));
  EXPECT_EQ(c, 1.0);
}

TEST(Trig, NotANumberForNoAngle) {
  for (double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    double s, c;
    portable::sinCos(x, s, c);
    EXPECT_TRUE(std::isnan(s)) << x;
    EXPECT_TRUE(std::isnan(c)) << x;
  }
}

}  // namespace
