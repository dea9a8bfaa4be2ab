#pragma once
// A LightWave envelope (one motion channel, or a surface envelope): keys in
// seconds, each with the shape of the span that ends at it, and what happens
// before the first and after the last key.

#include <array>
#include <vector>

namespace lightwave {

enum class Shape { TCB = 0, Hermite = 1, Bezier1D = 2, Linear = 3, Stepped = 4, Bezier2D = 5 };

enum class Behavior { Reset = 0, Constant = 1, Repeat = 2, Oscillate = 3, OffsetRepeat = 4, Linear = 5 };

struct Key {
  double value = 0.0;
  double time = 0.0;   // seconds
  Shape shape = Shape::TCB;
  // TCB, Hermite, 1D Bezier: tension, continuity, bias, incoming and outgoing
  // tangent. 2D Bezier: incoming handle (time, value), outgoing handle (time,
  // value), then the cached outgoing tangent. The sixth is unused.
  std::array<double, 6> p{};
  bool operator==(const Key&) const = default;
};

struct Envelope {
  std::vector<Key> keys;  // times increasing
  Behavior pre = Behavior::Constant;
  Behavior post = Behavior::Constant;

  static Envelope constant(double value) { return Envelope{{Key{value, 0.0}}}; }
  bool operator==(const Envelope&) const = default;
};

// The value at `time` seconds, as LightWave evaluates it.
double evaluate(const Envelope& envelope, double time);

}  // namespace lightwave
