#pragma once
// The trigonometric functions whose results reach saved meshes, the same on
// every platform. Linux's C library rounds them correctly (to the nearest
// double) in practice; MinGW-w64's runtime computes them with the x87
// instructions, whose argument reduction is off near multiples of pi/2 and
// whose last bit is often wrong elsewhere. On Windows these are computed here
// in double-double arithmetic (about 100 bits) and rounded once, which gives
// the correctly rounded result, so a mesh played on Windows has the bytes it
// has on Linux. Header-only: the module and the tools that must agree with
// it (the tube generator) each compile it.

#include <cmath>

#ifdef _WIN32
#include <limits>
#endif

namespace portable {

#ifndef _WIN32

inline double sin(double x) { return std::sin(x); }
inline double cos(double x) { return std::cos(x); }
inline double atan2(double y, double x) { return std::atan2(y, x); }
inline double acos(double x) { return std::acos(x); }

#else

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

inline double sin(double x) {
  if (std::fabs(x) < 0x1p-27) return x;  // sin x = x - x^3/6 rounds to x
  detail::Double2 s, c;
  return detail::sinCos(x, s, c) ? s.hi + s.lo : std::sin(x);
}

inline double cos(double x) {
  if (std::fabs(x) < 0x1p-27) return 1.0;  // cos x = 1 - x^2/2 rounds to 1
  detail::Double2 s, c;
  return detail::sinCos(x, s, c) ? c.hi + c.lo : std::cos(x);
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

#endif  // _WIN32

}  // namespace portable
