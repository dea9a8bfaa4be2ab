/*
 * Evaluates the speed |B'(t)| of one segment at the parameters (first + j) h, either one sample at
 * a time or two, four or eight per instruction. The coefficients are gathered once into a
 * SpeedPolynomial. speedsAt runs the loop for the width asked for, which fills whole groups of
 * lanes and reports how many it wrote, then finishes the remainder with SpeedPolynomial::at.
 * widestSpeedLanes decides once per process which width the processor supports, and callers pass
 * that width, or a narrower one, to speedsAt.
 */
#include "geometry/speed_samples.h"

#include <array>
#include <cmath>

#include "geometry/segment.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define FLEXMORPH_SPEED_SSE2 1
#endif
// The 4- and 8-lane loops are compiled for their units alone and chosen at run
// time, so the module still runs on a processor without them.
#if defined(FLEXMORPH_SPEED_SSE2) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define FLEXMORPH_SPEED_WIDE 1
#endif

SpeedPolynomial::SpeedPolynomial(const Segment& s)
    : c1(s.c1), c2twice{2.0 * s.c2.x, 2.0 * s.c2.y, 2.0 * s.c2.z}, c3(s.c3) {}

// B'(t) = 3 (c1 + 2 c2 t + c3 t^2); the terms are summed as t^2 c3, then (2 c2) t, then c1, and
// only then tripled, the same order every vector loop uses, so all widths agree to the bit.
double SpeedPolynomial::at(double t) const {
  const double t2 = t * t;
  const double x = (t2 * c3.x + c2twice.x * t + c1.x) * 3.0;
  const double y = (t2 * c3.y + c2twice.y * t + c1.y) * 3.0;
  const double z = (t2 * c3.z + c2twice.z * t + c1.z) * 3.0;
  return std::sqrt(x * x + y * y + z * z);
}

namespace {

// The sample indices first .. first + 7 as doubles, a wide loop's first lanes.
std::array<double, 8> startIndices(std::int64_t first) {
  // For first = 10 this gives 10, 11, ..., 17; speeds4 loads only the first four and speeds8 all
  // eight.
  std::array<double, 8> start{};
  for (std::size_t k = 0; k < start.size(); ++k) {
    start[k] = static_cast<double>(first + static_cast<std::int64_t>(k));
  }
  return start;
}

// Each loop returns how many samples it wrote; the caller finishes the rest
// with the scalar form. Indices stay exact integers as doubles far beyond any
// count here, and the build never fuses a multiply with an add.

#if defined(FLEXMORPH_SPEED_SSE2)
std::int64_t speeds2(const SpeedPolynomial& p, double h, std::int64_t first, std::int64_t count, double* out) {
  const __m128d three = _mm_set1_pd(3.0), step = _mm_set1_pd(h), advance = _mm_set1_pd(2.0);
  const __m128d c3x = _mm_set1_pd(p.c3.x), c3y = _mm_set1_pd(p.c3.y), c3z = _mm_set1_pd(p.c3.z);
  const __m128d c2x = _mm_set1_pd(p.c2twice.x), c2y = _mm_set1_pd(p.c2twice.y), c2z = _mm_set1_pd(p.c2twice.z);
  const __m128d c1x = _mm_set1_pd(p.c1.x), c1y = _mm_set1_pd(p.c1.y), c1z = _mm_set1_pd(p.c1.z);
  // _mm_set_pd takes the high lane first, so the low lane, which is stored to out[j], holds first
  // and the high lane holds first + 1.
  __m128d index = _mm_set_pd(static_cast<double>(first + 1), static_cast<double>(first));
  std::int64_t j = 0;
  // Only whole pairs are done: with count 5 the loop writes samples 0 to 3 and returns 4, and
  // speedsAt computes sample 4 in scalar form; a count of 0 or less writes nothing.
  for (; j + 2 <= count; j += 2) {
    const __m128d t = _mm_mul_pd(index, step);
    const __m128d t2 = _mm_mul_pd(t, t);
    const __m128d x = _mm_mul_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(t2, c3x), _mm_mul_pd(c2x, t)), c1x), three);
    const __m128d y = _mm_mul_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(t2, c3y), _mm_mul_pd(c2y, t)), c1y), three);
    const __m128d z = _mm_mul_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(t2, c3z), _mm_mul_pd(c2z, t)), c1z), three);
    const __m128d sq = _mm_add_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y)), _mm_mul_pd(z, z));
    _mm_storeu_pd(out + j, _mm_sqrt_pd(sq));
    // Adding 2.0 keeps the lane indices exact integers, so t is index times h, just as the scalar
    // form computes it.
    index = _mm_add_pd(index, advance);
  }
  return j;
}
#endif

#if defined(FLEXMORPH_SPEED_WIDE)
__attribute__((target("avx"))) std::int64_t speeds4(const SpeedPolynomial& p, double h, std::int64_t first,
                                                    std::int64_t count, double* out) {
  const std::array<double, 8> start = startIndices(first);
  const __m256d three = _mm256_set1_pd(3.0), step = _mm256_set1_pd(h), advance = _mm256_set1_pd(4.0);
  const __m256d c3x = _mm256_set1_pd(p.c3.x), c3y = _mm256_set1_pd(p.c3.y), c3z = _mm256_set1_pd(p.c3.z);
  const __m256d c2x = _mm256_set1_pd(p.c2twice.x), c2y = _mm256_set1_pd(p.c2twice.y), c2z = _mm256_set1_pd(p.c2twice.z);
  const __m256d c1x = _mm256_set1_pd(p.c1.x), c1y = _mm256_set1_pd(p.c1.y), c1z = _mm256_set1_pd(p.c1.z);
  __m256d index = _mm256_loadu_pd(start.data());
  std::int64_t j = 0;
  // For count 11 this writes 8 samples and leaves 3 to the scalar tail.
  for (; j + 4 <= count; j += 4) {
    const __m256d t = _mm256_mul_pd(index, step);
    const __m256d t2 = _mm256_mul_pd(t, t);
    const __m256d x =
        _mm256_mul_pd(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(t2, c3x), _mm256_mul_pd(c2x, t)), c1x), three);
    const __m256d y =
        _mm256_mul_pd(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(t2, c3y), _mm256_mul_pd(c2y, t)), c1y), three);
    const __m256d z =
        _mm256_mul_pd(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(t2, c3z), _mm256_mul_pd(c2z, t)), c1z), three);
    const __m256d sq =
        _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(x, x), _mm256_mul_pd(y, y)), _mm256_mul_pd(z, z));
    _mm256_storeu_pd(out + j, _mm256_sqrt_pd(sq));
    index = _mm256_add_pd(index, advance);
  }
  return j;
}

__attribute__((target("avx512f"))) std::int64_t speeds8(const SpeedPolynomial& p, double h, std::int64_t first,
                                                       std::int64_t count, double* out) {
  const std::array<double, 8> start = startIndices(first);
  const __m512d three = _mm512_set1_pd(3.0), step = _mm512_set1_pd(h), advance = _mm512_set1_pd(8.0);
  const __m512d c3x = _mm512_set1_pd(p.c3.x), c3y = _mm512_set1_pd(p.c3.y), c3z = _mm512_set1_pd(p.c3.z);
  const __m512d c2x = _mm512_set1_pd(p.c2twice.x), c2y = _mm512_set1_pd(p.c2twice.y), c2z = _mm512_set1_pd(p.c2twice.z);
  const __m512d c1x = _mm512_set1_pd(p.c1.x), c1y = _mm512_set1_pd(p.c1.y), c1z = _mm512_set1_pd(p.c1.z);
  __m512d index = _mm512_loadu_pd(start.data());
  std::int64_t j = 0;
  for (; j + 8 <= count; j += 8) {
    const __m512d t = _mm512_mul_pd(index, step);
    const __m512d t2 = _mm512_mul_pd(t, t);
    const __m512d x =
        _mm512_mul_pd(_mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(t2, c3x), _mm512_mul_pd(c2x, t)), c1x), three);
    const __m512d y =
        _mm512_mul_pd(_mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(t2, c3y), _mm512_mul_pd(c2y, t)), c1y), three);
    const __m512d z =
        _mm512_mul_pd(_mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(t2, c3z), _mm512_mul_pd(c2z, t)), c1z), three);
    const __m512d sq =
        _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(x, x), _mm512_mul_pd(y, y)), _mm512_mul_pd(z, z));
    // Every lane masked in: the unmasked form trips a false uninitialised warning of g++ 12.
    _mm512_storeu_pd(out + j, _mm512_mask_sqrt_pd(sq, static_cast<__mmask8>(0xFF), sq));
    // Advances every lane by eight, the number of samples one iteration takes.
    index = _mm512_add_pd(index, advance);
  }
  return j;
}
#endif

}  // namespace

SpeedLanes widestSpeedLanes() {
#if defined(FLEXMORPH_SPEED_WIDE)
  // The runtime's check includes the system's support for the wider registers.
  static const SpeedLanes widest = [] {
    // __builtin_cpu_init fills the data that __builtin_cpu_supports reads.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) {
      return SpeedLanes::Eight;
    }
    if (__builtin_cpu_supports("avx")) {
      return SpeedLanes::Four;
    }
    return SpeedLanes::Two;
  }();
  return widest;
#elif defined(FLEXMORPH_SPEED_SSE2)
  return SpeedLanes::Two;
#else
  return SpeedLanes::One;
#endif
}

void speedsAt(const SpeedPolynomial& p, double h, std::int64_t first, std::int64_t count, double* out,
              SpeedLanes lanes) {
  std::int64_t j = 0;
  // A width this build has no loop for, One included, lands in default with j still 0, so the
  // scalar loop below produces every sample.
  switch (lanes) {
#if defined(FLEXMORPH_SPEED_WIDE)
    case SpeedLanes::Eight:
      j = speeds8(p, h, first, count, out);
      break;
    case SpeedLanes::Four:
      j = speeds4(p, h, first, count, out);
      break;
#endif
#if defined(FLEXMORPH_SPEED_SSE2)
    case SpeedLanes::Two:
      j = speeds2(p, h, first, count, out);
      break;
#endif
    default:
      break;
  }
  // The tail starts where the vector loop stopped; (first + j) h is the same product the lanes
  // form, so tail and lanes agree.
  for (; j < count; ++j) {
    out[j] = p.at(static_cast<double>(first + j) * h);
  }
}
