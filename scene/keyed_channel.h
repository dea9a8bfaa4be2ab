#pragma once
// An animated value: keys at frames, interpolated between them and held
// constant before the first and after the last key.

#include <vector>

#include "scene/vec3.h"

namespace flexhost {

enum class Interpolation {
  Smooth,  // Catmull-Rom through the keys; the end keys follow their only neighbour
  Linear,
  Step,    // each key holds until the next
};

template <class T>
struct KeyedChannel {
  struct Key {
    double frame = 0.0;
    T value{};
    bool operator==(const Key&) const = default;
  };

  std::vector<Key> keys;  // frames strictly increasing; never empty once read
  Interpolation interpolation = Interpolation::Smooth;

  static KeyedChannel constant(T value) { return KeyedChannel{{Key{0.0, value}}, Interpolation::Smooth}; }

  // True when the channel is one value with nothing to interpolate, which the
  // scene file writes as a plain value.
  bool isConstant() const {
    return keys.size() == 1 && keys.front().frame == 0.0 && interpolation == Interpolation::Smooth;
  }

  bool operator==(const KeyedChannel&) const = default;
};

using ScalarChannel = KeyedChannel<double>;
using VectorChannel = KeyedChannel<Vec3>;

// Value at a (possibly fractional) frame. An empty channel gives 0.
double evaluateChannel(const ScalarChannel& channel, double frame);
Vec3 evaluateChannel(const VectorChannel& channel, double frame);

}  // namespace flexhost
