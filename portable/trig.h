#pragma once
// The trigonometric functions whose results reach saved meshes, the same on
// every platform. The C libraries differ in the last bit: glibc misrounds
// about one sin or cos in 500, MinGW-w64's runtime uses the x87 instructions,
// whose argument reduction is off near multiples of pi/2. So a mesh played on
// Windows has the bytes it has on Linux only with functions of our own:
// sin and cos in plain double arithmetic, within an ulp and fast enough for
// every point; atan2 and acos (per segment and item) correctly rounded by a
// step in double-double arithmetic (about 100 bits). Header-only: the module
// and the tools that must agree with it (the tube generator) each compile it.

#include <cmath>
#include <limits>

namespace portable {

namespace detail {

// An unevaluated sum hi + lo with |lo| <= half an ulp of hi.
struct Double2 {
  double hi, lo;
};

inline Double2 twoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

inline Double2 quickTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// Dekker's exact product (no fused multiply-add needed; contraction is off).
inline Double2 twoProduct(double a, double b) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double p = a * b;
  const double ca = kSplitter * a, cb = kSplitter * b;
  const double ah = ca - (ca - a), al = a - ah;
  const double bh = cb - (cb - b), bl = b - bh;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

inline Double2 add(Double2 a, Double2 b) {
  Double2 s = twoSum(a.hi, b.hi);
  const Double2 t = twoSum(a.lo, b.lo);
  s.lo += t.hi;
  s = quickTwoSum(s.hi, s.lo);
  s.lo += t.lo;
  return quickTwoSum(s.hi, s.lo);
}

inline Double2 negate(Double2 a) { return {-a.hi, -a.lo}; }

inline Double2 multiply(Double2 a, Double2 b) {
  Double2 p = twoProduct(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return quickTwoSum(p.hi, p.lo);
}

inline Double2 multiply(Double2 a, double b) {
  Double2 p = twoProduct(a.hi, b);
  p.lo += a.lo * b;
  return quickTwoSum(p.hi, p.lo);
}

inline Double2 divide(Double2 a, double b) {
  const double q1 = a.hi / b;
  const Double2 r = add(a, negate(twoProduct(q1, b)));
  const double q2 = r.hi / b;
  const Double2 r2 = add(r, negate(twoProduct(q2, b)));
  const double q3 = r2.hi / b;
  return add(quickTwoSum(q1, q2), Double2{q3, 0.0});
}

inline Double2 divide(Double2 a, Double2 b) {
  const double q1 = a.hi / b.hi;
  const Double2 r = add(a, negate(multiply(b, q1)));
  const double q2 = r.hi / b.hi;
  const Double2 r2 = add(r, negate(multiply(b, q2)));
  const double q3 = r2.hi / b.hi;
  return add(quickTwoSum(q1, q2), Double2{q3, 0.0});
}

inline Double2 squareRoot(Double2 a) {
  if (a.hi <= 0.0) return {0.0, 0.0};
  const double s = std::sqrt(a.hi);
  const Double2 residual = add(a, negate(twoProduct(s, s)));
  return quickTwoSum(s, residual.hi / (2.0 * s));
}

// pi/2 as three doubles, and the largest argument reduced here: k * pi/2
// stays exact in double-double while k < 2^20.
constexpr double kHalfPi0 = 1.5707963267948966;
constexpr double kHalfPi1 = 6.123233995736766e-17;
constexpr double kHalfPi2 = -1.4973849048591698e-33;
constexpr double kReducedLimit = 1.0e6;

// sin and cos of r, |r| <= pi/4, by their series in Horner form: the terms
// left out are below 2^-100 of the result.
inline void sinCosReduced(Double2 r, Double2& s, Double2& c) {
  const Double2 r2 = multiply(r, r);
  Double2 sinSum{1.0, 0.0}, cosSum{1.0, 0.0};
  for (int n = 14; n >= 1; --n) {
    sinSum = add(Double2{1.0, 0.0}, negate(divide(multiply(r2, sinSum), static_cast<double>((2 * n) * (2 * n + 1)))));
    cosSum = add(Double2{1.0, 0.0}, negate(divide(multiply(r2, cosSum), static_cast<double>((2 * n - 1) * (2 * n)))));
  }
  s = multiply(r, sinSum);
  c = cosSum;
}

// sin and cos of x to about 100 bits; false when x is not finite or too large.
inline bool sinCos(double x, Double2& s, Double2& c) {
  if (!std::isfinite(x) || std::fabs(x) > kReducedLimit) return false;
  const double k = std::nearbyint(x * 0.63661977236758138);  // x / (pi/2)
  Double2 r = add(Double2{x, 0.0}, negate(twoProduct(k, kHalfPi0)));
  r = add(r, negate(twoProduct(k, kHalfPi1)));
  r = add(r, Double2{-k * kHalfPi2, 0.0});
  Double2 sr, cr;
  sinCosReduced(r, sr, cr);
  switch (static_cast<long long>(k) & 3) {
    case 0: s = sr, c = cr; break;
    case 1: s = cr, c = negate(sr); break;
    case 2: s = negate(sr), c = negate(cr); break;
    default: s = negate(cr), c = sr; break;
  }
  return true;
}

// atan2 of y (a double-double) and x: the runtime's value, within an ulp or
// two, made exact by one Newton step on y cos t - x sin t = 0.
inline double atan2Refined(Double2 y, double x) {
  if (!std::isfinite(y.hi) || !std::isfinite(x) || y.hi == 0.0 || x == 0.0) return std::atan2(y.hi, x);
  const double t = std::atan2(y.hi, x);
  Double2 s, c;
  if (!sinCos(t, s, c)) return t;
  const Double2 along = add(multiply(c, x), multiply(y, s));           // x cos t + y sin t
  const Double2 across = add(multiply(y, c), negate(multiply(s, x)));  // y cos t - x sin t
  const Double2 step = divide(across, along);
  return add(Double2{t, 0.0}, step).hi;
}

}  // namespace detail

namespace detail {

// pi/2 in three parts: the first two have 33 significant bits, so k times
// them is exact while |k| < 2^20; the third is the rest, rounded.
constexpr double kHalfPiSplit0 = 1.5707963267341256;
constexpr double kHalfPiSplit1 = 6.077100506303966e-11;
constexpr double kHalfPiSplit2 = 2.0222662487959506e-21;

// Taylor coefficients, highest power first: sin r = r + r z S(z) and
// cos r = 1 - z/2 + z^2 C(z) with z = r^2. Beyond these the terms are below
// 2^-60 of the result for |r| <= pi/4.
struct SeriesCoefficients {
  double sine[9];    // -1/3!, +1/5!, ... -1/19!, reversed
  double cosine[8];  // +1/4!, -1/6!, ... +1/18!, reversed
};

constexpr SeriesCoefficients makeSeriesCoefficients() {
  SeriesCoefficients c{};
  double factorial = 1.0;  // n!, exact up to 18! and rounded once at 19!
  for (int n = 2; n <= 19; ++n) {
    factorial *= n;
    const double term = ((n / 2) % 2 == 1 ? -1.0 : 1.0) / factorial;
    if (n % 2 == 1) c.sine[(19 - n) / 2] = term;
    else if (n >= 4) c.cosine[(18 - n) / 2] = term;
  }
  return c;
}

inline constexpr SeriesCoefficients kSeries = makeSeriesCoefficients();

}  // namespace detail

// sin and cos of x together, within an ulp, in plain double arithmetic:
// the operations are the same on every platform, so are the bits. Fast
// enough for every point of a mesh (the double-double path above is not).
inline void sinCos(double x, double& s, double& c) {
  const double ax = std::fabs(x);
  if (ax < 0x1p-27) {  // x - x^3/6 rounds to x, 1 - x^2/2 to 1
    s = x;
    c = 1.0;
    return;
  }
  if (!(ax <= detail::kReducedLimit)) {  // not finite, or beyond any angle the module meets
    s = std::sin(x);
    c = std::cos(x);
    return;
  }
  // x = k pi/2 + (rh + rl), |rh| a little over pi/4 at most, rl below an ulp of rh.
  const double k = std::nearbyint(x * 0.6366197723675814);
  const double t = x - k * detail::kHalfPiSplit0;  // exact: the product, and the difference (Sterbenz)
  const detail::Double2 u = detail::twoSum(t, -(k * detail::kHalfPiSplit1));
  // k times the third part reaches 1e-15: summed again so that rl is below an ulp of rh.
  const detail::Double2 r = detail::twoSum(u.hi, u.lo - k * detail::kHalfPiSplit2);
  const double rh = r.hi;
  const double rl = r.lo;
  const double z = rh * rh;
  double ps = 0.0;
  for (double coefficient : detail::kSeries.sine) ps = ps * z + coefficient;
  double pc = 0.0;
  for (double coefficient : detail::kSeries.cosine) pc = pc * z + coefficient;
  // sin(rh + rl) = sin rh + rl cos rh; cos(rh + rl) = cos rh - rl sin rh.
  const double sr = rh + (rh * z * ps + rl * (1.0 - 0.5 * z));
  // 1 - z/2 split so that its rounding error is added back.
  const double half = 0.5 * z;
  const double w = 1.0 - half;
  const double cr = w + (((1.0 - w) - half) + (z * z * pc - rh * rl));
  switch (static_cast<long long>(k) & 3) {
    case 0: s = sr, c = cr; break;
    case 1: s = cr, c = -sr; break;
    case 2: s = -sr, c = -cr; break;
    default: s = -cr, c = sr; break;
  }
}

inline double sin(double x) {
  double s, c;
  sinCos(x, s, c);
  return s;
}

inline double cos(double x) {
  double s, c;
  sinCos(x, s, c);
  return c;
}

inline double atan2(double y, double x) { return detail::atan2Refined(detail::Double2{y, 0.0}, x); }

// acos x = atan2(sqrt((1 - x)(1 + x)), x), with the root in double-double.
inline double acos(double x) {
  if (std::isnan(x) || std::fabs(x) > 1.0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 1.0) return 0.0;
  if (x == -1.0) return 2.0 * detail::kHalfPi0;
  const detail::Double2 root =
      detail::squareRoot(detail::multiply(detail::twoSum(1.0, -x), detail::twoSum(1.0, x)));
  return detail::atan2Refined(root, x);
}

}  // namespace portable
