// Envelope evaluation: the reference values of LightWave's sample scenes
// (computed independently of this code), key values at key times, and the
// end behaviours on small hand-made envelopes.

#include <cmath>

#include <gtest/gtest.h>

#include "samples.h"
#include "scene/lightwave/envelope.h"
#include "scene/lightwave/scene.h"

namespace lightwave {
namespace {

const Envelope& channelOf(const Scene& scene, std::size_t channel) {
  return scene.items.at(0).channels.at(channel);
}

TEST(EnvelopeSamples, ReferenceValuesOfEveryKeyShapeAndBehaviour) {
  struct Case {
    const char* scene;
    std::size_t channel;
    double frame;
    double value;
  };
  // The reference values are given to six decimals, so the 2e-6 tolerance allows for their
  // rounding and little more. Frames outside the keys check the behaviours: for example, frame -10
  // of the Bezier scene and frame 78 of the post-repeat scene both expect 0.
  const Case cases[] = {
      {"move_xz_spline", 0, 10, 1.281375},        {"move_xz_spline", 0, 30, 1.688671},
      {"move_xz_spline", 0, 75, -0.523003},       {"move_xz_hermite", 2, 20, -1.657585},
      {"move_xz_hermite", 2, 60, -1.980233},      {"move_xz_bezier", 0, 10, 1.207914},
      {"move_xz_bezier", 0, 30, 1.613593},        {"move_xz_bezier", 0, -10, 0.0},
      {"move_xz_bezier", 2, 20, -1.677020},       {"move_xz_bezier", 2, 60, -2.001351},
      {"move_xz_linear", 2, 20, -1.328058},       {"move_xz_linear", 2, 60, -1.611090},
      {"move_xz_stepped", 0, 19, 0.0},            {"move_xz_stepped", 0, 20, 1.924918},
      {"move_xz_stepped", 0, 59, 1.924918},       {"move_xz_stepped", 0, 60, -0.523003},
      {"move_x_post_repeat", 0, 45, 0.829087},    {"move_x_post_repeat", 0, 78, 0.0},
      {"move_x_post_offset_repeat", 0, 45, -0.809096}, {"move_x_post_offset_repeat", 0, 100, -1.284717},
      {"move_x_post_linear", 0, 45, -2.830721},   {"move_x_post_linear", 0, 100, -13.762316},
      {"move_y_pre_ofrep_post_osc", 1, -20, -0.967129}, {"move_y_pre_ofrep_post_osc", 1, -75, -2.025325},
      {"move_y_pre_ofrep_post_osc", 1, 60, 0.504133},   {"move_y_pre_ofrep_post_osc", 1, 130, -0.033789},
  };
  for (const Case& c : cases) {
    // std::to_string prints the frame as, for example, "10.000000", so a failed EXPECT_NEAR names
    // the scene, channel and frame of its case.
    SCOPED_TRACE(std::string(c.scene) + " channel " + std::to_string(c.channel) + " frame " + std::to_string(c.frame));
    const Scene scene = readScene(test::samples() / "LWS" / (std::string(c.scene) + ".lws"));
    // The table is in frames, but evaluate is given frame / framesPerSecond, the time unit that
    // the keys are stored in.
    EXPECT_NEAR(evaluate(channelOf(scene, c.channel), c.frame / scene.framesPerSecond), c.value, 2e-6);
  }
}

// Unlike the reference table, this check needs no tolerance: at its own time, a key's value must
// come back exactly, whatever its shape or the shapes of its neighbours.
TEST(EnvelopeSamples, EveryChannelOfEverySceneGivesItsKeyValuesAtItsKeyTimes) {
  for (const auto& file : test::sampleFiles(test::samples() / "LWS", ".lws")) {
    const Scene scene = readScene(file);
    for (const Item& item : scene.items) {
      for (const Envelope& envelope : item.channels) {
        for (const Key& key : envelope.keys) {
          EXPECT_EQ(evaluate(envelope, key.time), key.value) << file << " " << item.name;
        }
      }
    }
  }
}

// The shape defaults to TCB with no tension, continuity or bias set, which is the plain case that
// the Catmull-Rom test relies on.
Key key(double value, double time, Shape shape = Shape::TCB) { return Key{value, time, shape}; }

TEST(Envelope, OneKeyHoldsWhateverTheBehaviours) {
  // Every behaviour from 0 to 5 is used as both pre and post. A single key has no span to repeat
  // or extend, so times before it and after it give its value.
  for (int behavior = 0; behavior <= 5; ++behavior) {
    Envelope envelope{{key(2.5, 1.0)}, static_cast<Behavior>(behavior), static_cast<Behavior>(behavior)};
    EXPECT_EQ(evaluate(envelope, -3.0), 2.5);
    EXPECT_EQ(evaluate(envelope, 7.0), 2.5);
  }
  // An envelope with no keys evaluates to 0.
  EXPECT_EQ(evaluate(Envelope{}, 1.0), 0.0);
}

TEST(Envelope, PlainTcbIsCatmullRomOnEvenlySpacedKeys) {
  const Envelope envelope{{key(0, 0), key(1, 1), key(4, 2), key(9, 3)}};
  for (double s : {0.1, 0.25, 0.5, 0.8}) {
    // Span 1..2 with tangents (v2 - v0) / 2 and (v3 - v1) / 2.
    const double m1 = (4.0 - 0.0) / 2, m2 = (9.0 - 1.0) / 2;
    // The Hermite basis with Catmull-Rom tangents m1 = 2 and m2 = 4. At s = 0.5 this gives 0.5*1 +
    // 0.5*4 + 0.125*2 - 0.125*4 = 2.25, which is 1.5 squared, matching keys placed on t squared.
    const double expected = (2 * s * s * s - 3 * s * s + 1) * 1 + (-2 * s * s * s + 3 * s * s) * 4 +
                            (s * s * s - 2 * s * s + s) * m1 + (s * s * s - s * s) * m2;
    EXPECT_NEAR(evaluate(envelope, 1 + s), expected, 1e-12) << s;
  }
}

TEST(Envelope, BehavioursOutsideTheKeys) {
  // Keys from t = 1 to t = 3: the period is 2 and the first key is not at 0,
  // which is where a mirror written as (last - first - t) would go wrong.
  auto make = [](Behavior pre, Behavior post) {
    // Only one end gets the behaviour under test and the other stays Constant, so each case checks
    // a single end.
    return Envelope{{key(1, 1, Shape::Linear), key(2, 2, Shape::Linear), key(5, 3, Shape::Linear)}, pre, post};
  };
  struct Case {
    Behavior behavior;
    double time;
    double value;
  };
  // Worked values for keys (1,1), (2,2), (3,5): Repeat at 3.5 maps back to 1.5, giving 1.5.
  // Oscillate at 3.5 mirrors to 2.5, giving 3.5, and at 5.5 it reaches 1.5. OffsetRepeat adds 5 -
  // 1 = 4 for each period, so 1.5 + 4 = 5.5 and 1.5 + 8 = 9.5. Linear continues the last span's
  // slope of 3, so 5 + 3 = 8 at 4.0.
  const Case after[] = {
      {Behavior::Reset, 3.5, 0.0},       {Behavior::Constant, 3.5, 5.0},   {Behavior::Repeat, 3.5, 1.5},
      {Behavior::Oscillate, 3.5, 3.5},   {Behavior::Oscillate, 5.5, 1.5},  {Behavior::OffsetRepeat, 3.5, 5.5},
      {Behavior::OffsetRepeat, 5.5, 9.5}, {Behavior::Linear, 4.0, 8.0},
  };
  for (const Case& c : after) {
    EXPECT_NEAR(evaluate(make(Behavior::Constant, c.behavior), c.time), c.value, 1e-12)
        << static_cast<int>(c.behavior) << " at " << c.time;
  }
  // Before the first key: Repeat at 0.5 maps to 2.5, giving 3.5. Oscillate mirrors about t = 1,
  // giving 1.5. OffsetRepeat subtracts 4 from 3.5, giving -0.5. Linear follows the first span's
  // slope of 1, reaching 0 at t = 0.
  const Case before[] = {
      {Behavior::Reset, 0.5, 0.0},      {Behavior::Constant, 0.5, 1.0},      {Behavior::Repeat, 0.5, 3.5},
      {Behavior::Oscillate, 0.5, 1.5},  {Behavior::OffsetRepeat, 0.5, -0.5}, {Behavior::Linear, 0.0, 0.0},
  };
  for (const Case& c : before) {
    EXPECT_NEAR(evaluate(make(c.behavior, Behavior::Constant), c.time), c.value, 1e-12)
        << static_cast<int>(c.behavior) << " at " << c.time;
  }
}

TEST(Envelope, SteppedHoldsUntilTheNextKeyTime) {
  // The Stepped shape sits on the second key, and it is that key that governs the span leading
  // into it. The first key's value holds up to just before t = 1 and switches exactly at t = 1.
  const Envelope envelope{{key(1, 0), key(3, 1, Shape::Stepped)}};
  EXPECT_EQ(evaluate(envelope, 0.999), 1.0);
  EXPECT_EQ(evaluate(envelope, 1.0), 3.0);
}

TEST(Envelope, TwoDimensionalBezierFollowsItsHandles) {
  // Handles a third of the way along a straight line make the span linear.
  Key first = key(0, 0, Shape::Bezier2D);
  // The offsets put the outgoing handle of (0,0) at (1/3, 2/3) and the incoming handle of (1,2) at
  // (2/3, 4/3). All four control points lie on the line value = 2t.
  first.p = {0, 0, 1.0 / 3, 2.0 / 3, 0, 0};
  Key second = key(2, 1, Shape::Bezier2D);
  second.p = {-1.0 / 3, -2.0 / 3, 0, 0, 0, 0};
  const Envelope envelope{{first, second}};
  for (double t : {0.1, 0.37, 0.5, 0.9}) EXPECT_NEAR(evaluate(envelope, t), 2 * t, 1e-3) << t;
}

}  // namespace
}  // namespace lightwave
