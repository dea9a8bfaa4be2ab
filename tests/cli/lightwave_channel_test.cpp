// A scene channel written as LightWave keys gives the same curve when
// LightWave's envelope code evaluates it: linear, stepped, and smooth keys
// (Hermite tangents that undo LightWave's neighbour scaling), on unevenly
// spaced keys, held outside them.

#include <gtest/gtest.h>

#include "scene/keyed_channel.h"
#include "player/lightwave_scene.h"

namespace flexhost {
namespace {

TEST(LightWaveChannel, EveryInterpolationGivesTheSameCurve) {
  VectorChannel channel;
  channel.keys = {{-3.0, {1.0, 0.0, 5.0}}, {2.0, {4.0, -1.0, 5.0}}, {2.5, {-2.0, 3.0, 5.0}}, {11.0, {0.5, 3.0, 6.0}},
                  {12.0, {7.0, -4.0, 6.0}}};
  const double fps = 24.0;
  for (Interpolation interpolation : {Interpolation::Smooth, Interpolation::Linear, Interpolation::Step}) {
    channel.interpolation = interpolation;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      const lightwave::Envelope envelope = envelopeOf(channel, axis, fps, 2.0);
      for (double frame = -6.0; frame <= 15.0; frame += 0.125) {
        // Step keys jump exactly at a key in both; compare just after it.
        const double at = interpolation == Interpolation::Step ? frame + 1e-9 : frame;
        EXPECT_NEAR(lightwave::evaluate(envelope, at / fps), 2.0 * evaluateChannel(channel, at)[axis], 1e-9)
            << static_cast<int>(interpolation) << " axis " << axis << " frame " << frame;
      }
    }
  }
}

TEST(LightWaveChannel, OneKeyIsOneConstantKey) {
  const lightwave::Envelope envelope = envelopeOf(VectorChannel::constant({1.0, 2.0, 3.0}), 1, 30.0, 0.5);
  ASSERT_EQ(envelope.keys.size(), 1u);
  EXPECT_EQ(envelope.keys[0].value, 1.0);
  EXPECT_EQ(envelope.keys[0].time, 0.0);
}

}  // namespace
}  // namespace flexhost
