#include "scene/keyed_channel.h"

#include <algorithm>
#include <cstddef>

namespace flexhost {
namespace {

// Evaluates one component; `valueAt(i)` gives that component of key i.
template <class Keys, class ValueAt>
double evaluateComponent(const Keys& keys, Interpolation interpolation, double frame, ValueAt valueAt) {
  const std::size_t n = keys.size();
  if (n == 0) return 0.0;
  if (frame <= keys.front().frame) return valueAt(0);
  if (frame >= keys.back().frame) return valueAt(n - 1);

  // First key after the frame; the frame lies in [keys[i], keys[i + 1]).
  const auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                      [](double f, const auto& key) { return f < key.frame; });
  const std::size_t i = static_cast<std::size_t>(after - keys.begin()) - 1;
  const double f0 = keys[i].frame;
  const double f1 = keys[i + 1].frame;
  const double v0 = valueAt(i);
  const double v1 = valueAt(i + 1);
  const double span = f1 - f0;
  const double s = (frame - f0) / span;

  switch (interpolation) {
    case Interpolation::Step:
      return v0;
    case Interpolation::Linear:
      return v0 + (v1 - v0) * s;
    case Interpolation::Smooth:
      break;
  }

  // Slopes per frame: the mean of the neighbouring intervals' slopes, or the
  // only interval's slope at an end key. Unequal spacing stays smooth this way.
  const double slope = (v1 - v0) / span;
  const double slope0 = i > 0 ? 0.5 * ((v0 - valueAt(i - 1)) / (f0 - keys[i - 1].frame) + slope) : slope;
  const double slope1 = i + 2 < n ? 0.5 * (slope + (valueAt(i + 2) - v1) / (keys[i + 2].frame - f1)) : slope;
  const double s2 = s * s;
  const double s3 = s2 * s;
  const double h00 = 2 * s3 - 3 * s2 + 1;
  const double h10 = s3 - 2 * s2 + s;
  const double h01 = -2 * s3 + 3 * s2;
  const double h11 = s3 - s2;
  return h00 * v0 + h10 * span * slope0 + h01 * v1 + h11 * span * slope1;
}

}  // namespace

double evaluateChannel(const ScalarChannel& channel, double frame) {
  return evaluateComponent(channel.keys, channel.interpolation, frame,
                           [&](std::size_t i) { return channel.keys[i].value; });
}

Vec3 evaluateChannel(const VectorChannel& channel, double frame) {
  Vec3 result{};
  for (std::size_t c = 0; c < 3; ++c) {
    result[c] = evaluateComponent(channel.keys, channel.interpolation, frame,
                                  [&](std::size_t i) { return channel.keys[i].value[c]; });
  }
  return result;
}

}  // namespace flexhost
