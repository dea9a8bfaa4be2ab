// Envelope evaluation: Hermite spans with Kochanek-Bartels tangents, cubic
// 2D Bezier spans found by bisection, and the six end behaviours.

#include "scene/lightwave/envelope.h"

#include <cmath>
#include <cstddef>

namespace lightwave {
namespace {

// Tangents are in value change per span; a 2D handle this short in time is
// treated as this short instead of dividing by (nearly) zero.
constexpr double kShortHandle = 1e-5;

double handleTangent(double handleValue, double handleTime, double span) {
  if (std::abs(handleTime) <= kShortHandle) return handleValue * span / kShortHandle;
  return handleValue * span / handleTime;
}

// Outgoing tangent of key i for the span to key i + 1. `usePrevious` false
// evaluates it as if key i had no previous key (linear extension before the first key).
double outgoingTangent(const std::vector<Key>& keys, std::size_t i, bool usePrevious) {
  const Key& key = keys[i];
  const Key& next = keys[i + 1];
  const double span = next.time - key.time;
  const double d = next.value - key.value;
  const bool hasPrevious = usePrevious && i > 0;
  // f rescales a tangent built over both neighbouring intervals to this span alone. Example: with
  // keys at 0, 1 and 3, the span from key 1 is 2 and f is 2/3.
  const double f = hasPrevious ? span / (next.time - keys[i - 1].time) : 1.0;
  const double before = hasPrevious ? key.value - keys[i - 1].value : 0.0;
  switch (key.shape) {
    case Shape::TCB: {
      const double t = key.p[0], c = key.p[1], b = key.p[2];
      // With t, c and b all zero, both weights are 1 and the tangent equals the Linear case, f
      // times the sum of both differences.
      const double w1 = (1 - t) * (1 + c) * (1 + b);
      const double w2 = (1 - t) * (1 - c) * (1 - b);
      return hasPrevious ? f * (w1 * before + w2 * d) : w2 * d;
    }
    case Shape::Linear:
      return hasPrevious ? f * (before + d) : d;
    case Shape::Hermite:
    case Shape::Bezier1D:
      // Hermite and Bezier1D keys keep their outgoing tangent in p[4], rescaled only by f.
      return key.p[4] * f;
    case Shape::Bezier2D:
      // The outgoing 2D handle is p[2] in time and p[3] in value, matching bezier2DSpan.
      return handleTangent(key.p[3], key.p[2], span);
    case Shape::Stepped:
      return 0.0;
  }
  return 0.0;
}

// Incoming tangent of key i + 1 for the span from key i.
double incomingTangent(const std::vector<Key>& keys, std::size_t i, bool useNext) {
  const Key& key = keys[i];
  const Key& next = keys[i + 1];
  const double span = next.time - key.time;
  const double d = next.value - key.value;
  const bool hasNext = useNext && i + 2 < keys.size();
  // Mirrors the outgoing case using the interval after next; without a following key f is 1 and
  // after is 0.
  const double f = hasNext ? span / (keys[i + 2].time - key.time) : 1.0;
  const double after = hasNext ? keys[i + 2].value - next.value : 0.0;
  switch (next.shape) {
    case Shape::TCB: {
      const double t = next.p[0], c = next.p[1], b = next.p[2];
      const double w1 = (1 - t) * (1 - c) * (1 + b);
      const double w2 = (1 - t) * (1 + c) * (1 - b);
      return hasNext ? f * (w1 * d + w2 * after) : w1 * d;
    }
    case Shape::Linear:
      return hasNext ? f * (after + d) : d;
    case Shape::Hermite:
    case Shape::Bezier1D:
      return next.p[3] * f;
    case Shape::Bezier2D:
      // The incoming 2D handle is p[0] in time and p[1] in value, matching the second control
      // point in bezier2DSpan.
      return handleTangent(next.p[1], next.p[0], span);
    case Shape::Stepped:
      return 0.0;
  }
  return 0.0;
}

double bezier(double a, double b, double c, double d, double u) {
  const double v = 1.0 - u;
  return v * v * v * a + 3 * u * v * v * b + 3 * u * u * v * c + u * u * u * d;
}

double bezier2DSpan(const Key& key, const Key& next, double time) {
  const double span = next.time - key.time;
  double t1, v1;
  // A Bezier2D key supplies its own outgoing handle; any other key gets a control point one third
  // of the way along the span, with its p[4] tangent divided by three.
  if (key.shape == Shape::Bezier2D) {
    t1 = key.time + key.p[2];
    v1 = key.value + key.p[3];
  } else {
    t1 = key.time + span / 3.0;
    v1 = key.value + key.p[4] / 3.0;
  }
  const double t2 = next.time + next.p[0];
  const double v2 = next.value + next.p[1];
  // Bisection narrows u toward the point where the time curve meets `time`, stopping once within
  // 1e-4 of it; the value curve is then read at that u.
  double low = 0.0, high = 1.0, u = 0.5;
  // Bisection halves the interval each time; 60 halvings reach double precision.
  for (int i = 0; i < 60; ++i) {
    u = 0.5 * (low + high);
    const double t = bezier(key.time, t1, t2, next.time, u);
    if (std::abs(t - time) <= 1e-4) break;
    if (t < time) {
      low = u;
    } else {
      high = u;
    }
  }
  return bezier(key.value, v1, v2, next.value, u);
}

// The value inside [first key, last key].
double evaluateInside(const std::vector<Key>& keys, double time) {
  std::size_t i = 0;
  while (i + 2 < keys.size() && time > keys[i + 1].time) ++i;
  const Key& key = keys[i];
  const Key& next = keys[i + 1];
  if (time <= key.time) return key.value;
  if (time >= next.time) return next.value;
  const double span = next.time - key.time;
  const double s = (time - key.time) / span;
  // The span's shape comes from its ending key, next.
  switch (next.shape) {
    case Shape::Linear:
      return key.value + s * (next.value - key.value);
    case Shape::Stepped:
      return key.value;
    case Shape::Bezier2D:
      return bezier2DSpan(key, next, time);
    case Shape::TCB:
    case Shape::Hermite:
    case Shape::Bezier1D:
      break;
  }
  // TCB, Hermite and Bezier1D share the cubic Hermite basis, differing only in their tangents.
  const double out = outgoingTangent(keys, i, true);
  const double in = incomingTangent(keys, i, true);
  const double s2 = s * s;
  const double s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * key.value + (-2 * s3 + 3 * s2) * next.value + (s3 - 2 * s2 + s) * out +
         (s3 - s2) * in;
}

}  // namespace

double evaluate(const Envelope& envelope, double time) {
  const std::vector<Key>& keys = envelope.keys;
  // One key gives its value everywhere, including before and after it.
  if (keys.empty()) return 0.0;
  if (keys.size() == 1) return keys.front().value;
  const Key& first = keys.front();
  const Key& last = keys.back();
  const double period = last.time - first.time;
  const bool before = time < first.time;
  const bool after = time > last.time;
  if (!before && !after) return evaluateInside(keys, time);

  const Behavior behavior = before ? envelope.pre : envelope.post;
  switch (behavior) {
    case Behavior::Reset:
      return 0.0;
    case Behavior::Constant:
      return before ? first.value : last.value;
    case Behavior::Linear:
      if (before) {
        // When the second key is not later than the first, there is no slope to extend and the
        // first value is held.
        if (!(keys[1].time > first.time)) return first.value;
        // Extends along the first span's outgoing tangent, computed as if no key came before it
        // and divided by the span to give a change per unit of time.
        return first.value + (time - first.time) * outgoingTangent(keys, 0, false) / (keys[1].time - first.time);
      } else {
        const std::size_t n = keys.size();
        if (!(last.time > keys[n - 2].time)) return last.value;
        return last.value + (time - last.time) * incomingTangent(keys, n - 2, false) / (last.time - keys[n - 2].time);
      }
    case Behavior::Repeat:
    case Behavior::Oscillate:
    case Behavior::OffsetRepeat:
      break;
  }
  // When all keys sit at one time, no cycle exists and the nearer end value is held.
  if (!(period > 0.0)) return before ? first.value : last.value;
  // Example: keys at 0 and 10 and time 25 give cycle 2 and local 5; time -3 gives cycle -1 and
  // local 7.
  const double cycle = std::floor((time - first.time) / period);
  double local = time - cycle * period;
  // Odd cycles run backwards: local 7 in cycle 1 maps to 0 + 10 - 7 = 3. The abs keeps negative
  // odd cycles odd, since fmod(-1, 2) is -1.
  if (behavior == Behavior::Oscillate && std::fmod(std::abs(cycle), 2.0) == 1.0) {
    local = first.time + last.time - local;
  }
  double value = evaluateInside(keys, local);
  // Each cycle is shifted by the net change across the keys: a first value of 0, a last value of 5
  // and cycle 2 add 10.
  if (behavior == Behavior::OffsetRepeat) value += cycle * (last.value - first.value);
  return value;
}

}  // namespace lightwave
