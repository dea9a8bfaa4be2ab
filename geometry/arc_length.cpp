#include "geometry/arc_length.h"

#include <new>
#include <stdexcept>

#include "geometry/curve.h"
#include "geometry/speed_samples.h"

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

double integratedLength(const Segment& s, double t, std::int64_t n) {
  return integratedLength(s, t, n, widestSpeedLanes());
}

double integratedLength(const Segment& s, double t, std::int64_t n, SpeedLanes lanes) {
  if (!(t > 0.0) || n < 1) {
    return 0.0;
  }
  const double h = t / (2.0 * static_cast<double>(n));
  const SpeedPolynomial speed(s);
  const double ends = speed.at(0.0) + speed.at(t);
  // Samples are counted, not walked: an accumulated x compared with t - h drops
  // the last sample whenever rounding carries it past the bound. Sample j is at
  // j h (j = 2k + 1 odd, j = 2k even), summed in the order of k.
  constexpr std::int64_t kBlock = 256;  // a multiple of every width
  double buffer[kBlock];
  double odd = 0.0;
  double even = 0.0;
  const std::int64_t last = 2 * n - 1;
  for (std::int64_t first = 1; first <= last; first += kBlock) {
    const std::int64_t count = last - first + 1 < kBlock ? last - first + 1 : kBlock;
    // Samples past the last one fill the lanes (the buffer holds them)
    // instead of a scalar tail; they are never summed.
    const std::int64_t width = static_cast<std::int64_t>(lanes);
    const std::int64_t filled = (count + width - 1) / width * width;
    speedsAt(speed, h, first, filled, buffer, lanes);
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
