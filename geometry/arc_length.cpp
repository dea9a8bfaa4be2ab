#include "geometry/arc_length.h"

#include <new>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#include <stdexcept>

#include "geometry/curve.h"

namespace {

// Sizes the table to n entries, keeping its storage; false when it cannot be allocated.
bool resizeTable(ArcTable& table, int n) {
  try {
    table.entries.resize(static_cast<std::size_t>(n));
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return false;
}

}  // namespace

void buildArcTable(Segment& s, int n) {
  if (n < 1 || !resizeTable(s.arcTable, n)) {
    s.sampleCount = 0;
    return;
  }
  s.sampleCount = n;
  double* entry = s.arcTable.entries.data();
  const double step = 1.0 / n;
  double t = step;
  Vector3 previous = s.p0;
  double sum = 0.0;
  for (int k = 0; k < n - 1; ++k) {
    const Vector3 p = segmentPoint(s, t);
    sum = sum + length(p - previous);
    entry[k] = sum;
    previous = p;
    t = t + step;
  }
  sum = sum + length(s.p3 - previous);
  entry[n - 1] = sum;
}

void buildChainLengths(AnchorList& list, int n) {
  list.totalLength = 0.0;
  for (Anchor* a = list.head; a != nullptr; a = a->next) {
    if (a->next == nullptr) {
      continue;
    }
    buildArcTable(a->segment, n);
    a->segmentLength = a->segment.sampleCount > 0 ? a->segment.arcTable.entries[a->segment.sampleCount - 1] : 0.0;
    list.totalLength = list.totalLength + a->segmentLength;
  }
  markChainChanged(list);
}

double lengthAtParameter(const Segment& s, double t) {
  const int n = s.sampleCount;
  if (n < 1) {
    return 0.0;
  }
  const double* entry = s.arcTable.entries.data();
  const double scaled = n * t;
  // k = n t truncated toward zero; k < 0 (or no number at all) reads as the start.
  if (!(scaled > -1.0)) {
    return 0.0;
  }
  if (scaled >= n) {
    return entry[n - 1];
  }
  const int k = static_cast<int>(scaled);
  const double previous = k == 0 ? 0.0 : entry[k - 1];
  return previous + (entry[k] - previous) * (t / (1.0 / n) - k);
}

double parameterAtLength(const Segment& s, double target, int maxIterations, double tolerance) {
  const double total = s.sampleCount > 0 ? s.arcTable.entries[s.sampleCount - 1] : 0.0;
  if (total == 0.0) {
    return 0.0;
  }
  double t = target / total;
  double len = lengthAtParameter(s, t);
  for (int i = 0; i < maxIterations && (target - tolerance > len || len > target + tolerance); ++i) {
    const double v = segmentSpeed(s, t);
    if (v == 0.0) {
      break;
    }
    t = t + (target - len) / v;
    if (t < 0.0) {
      t = 0.0;
    } else if (t > 1.0) {
      t = 1.0;
    }
    len = lengthAtParameter(s, t);
  }
  return t;
}

namespace {

// segmentSpeed with what depends only on the segment taken out of the loop:
// 2 c2 is exact, and (2 c2) t is how 2.0 * c2 * t rounds, so every speed is
// segmentSpeed's to the bit.
struct SpeedPolynomial {
  Vector3 c1, c2twice, c3;

  explicit SpeedPolynomial(const Segment& s) : c1(s.c1), c2twice{2.0 * s.c2.x, 2.0 * s.c2.y, 2.0 * s.c2.z}, c3(s.c3) {}

  double at(double t) const {
    const double t2 = t * t;
    const double x = (t2 * c3.x + c2twice.x * t + c1.x) * 3.0;
    const double y = (t2 * c3.y + c2twice.y * t + c1.y) * 3.0;
    const double z = (t2 * c3.z + c2twice.z * t + c1.z) * 3.0;
    return std::sqrt(x * x + y * y + z * z);
  }
};

// The speeds at j h for j = first .. first + count - 1, two at a time where the processor has
// two-lane doubles: each lane does the scalar operations in the same order
// (square roots are correctly rounded either way), so the values are the same.
void speedsAt(const SpeedPolynomial& p, double h, std::int64_t first, std::int64_t count, double* out) {
  std::int64_t j = 0;
#if defined(__SSE2__) || defined(_M_X64)
  const __m128d three = _mm_set1_pd(3.0);
  const __m128d step = _mm_set1_pd(h);
  const __m128d two = _mm_set1_pd(2.0);
  __m128d index = _mm_set_pd(static_cast<double>(first + 1), static_cast<double>(first));
  const auto lanes = [](double v) { return _mm_set1_pd(v); };
  const __m128d c3x = lanes(p.c3.x), c3y = lanes(p.c3.y), c3z = lanes(p.c3.z);
  const __m128d c2x = lanes(p.c2twice.x), c2y = lanes(p.c2twice.y), c2z = lanes(p.c2twice.z);
  const __m128d c1x = lanes(p.c1.x), c1y = lanes(p.c1.y), c1z = lanes(p.c1.z);
  // Indices stay exact integers as doubles far beyond any count here.
  for (; j + 1 < count; j += 2) {
    const __m128d t = _mm_mul_pd(index, step);
    const __m128d t2 = _mm_mul_pd(t, t);
    const __m128d x =
        _mm_mul_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(t2, c3x), _mm_mul_pd(c2x, t)), c1x), three);
    const __m128d y =
        _mm_mul_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(t2, c3y), _mm_mul_pd(c2y, t)), c1y), three);
    const __m128d z =
        _mm_mul_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(t2, c3z), _mm_mul_pd(c2z, t)), c1z), three);
    const __m128d sq = _mm_add_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y)), _mm_mul_pd(z, z));
    _mm_storeu_pd(out + j, _mm_sqrt_pd(sq));
    index = _mm_add_pd(index, two);
  }
#endif
  for (; j < count; ++j) {
    out[j] = p.at(static_cast<double>(first + j) * h);
  }
}

}  // namespace

double integratedLength(const Segment& s, double t, std::int64_t n) {
  if (!(t > 0.0) || n < 1) {
    return 0.0;
  }
  const double h = t / (2.0 * static_cast<double>(n));
  const SpeedPolynomial speed(s);
  const double ends = speed.at(0.0) + speed.at(t);
  // Samples are counted, not walked: an accumulated x compared with t - h drops
  // the last sample whenever rounding carries it past the bound. Sample j is at
  // j h (j = 2k + 1 odd, j = 2k even), summed in the order of k.
  constexpr std::int64_t kBlock = 256;
  double buffer[kBlock];
  double odd = 0.0;
  double even = 0.0;
  const std::int64_t last = 2 * n - 1;
  for (std::int64_t first = 1; first <= last; first += kBlock) {
    const std::int64_t count = last - first + 1 < kBlock ? last - first + 1 : kBlock;
    speedsAt(speed, h, first, count, buffer);
    // kBlock is even: the block starts on an odd sample.
    std::int64_t k = 0;
    for (; k + 1 < count; k += 2) {
      odd = odd + buffer[k];
      even = even + buffer[k + 1];
    }
    if (k < count) {
      odd = odd + buffer[k];
    }
  }
  return (h / 3.0) * (ends + 4.0 * odd + 2.0 * even);
}

LengthPlace placeAtLength(const AnchorList& list, double length) {
  if (!(length > 0.0)) {
    return {-1, length};
  }
  if (length <= list.totalLength) {
    int i = 0;
    int lastSegment = -1;
    double remaining = length;
    for (const Anchor* a = list.head; a != nullptr; a = a->next, ++i) {
      if (!a->hasSegment) {
        continue;
      }
      if (remaining <= a->segmentLength) {
        return {i, parameterAtLength(a->segment, remaining, 10, 0.01)};
      }
      remaining = remaining - a->segmentLength;
      lastSegment = i;
    }
    // Rounding left a little over every segment: the length ends the last segment.
    if (lastSegment >= 0) {
      return {lastSegment, 1.0};
    }
    return {list.count, 0.0};  // no segment at all: nothing to place on
  }
  return {list.count, length - list.totalLength};
}
