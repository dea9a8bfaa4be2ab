/*
 * Turns an item's LightWave envelopes into the keyed position, rotation and scale channels the
 * host plays, and gives lookup and display names for scene values. keyLightWaveMotion hands each
 * group of three envelopes to keyedGroup, which returns a constant when no envelope in the group
 * has more than one key and otherwise a linear key at every frame.
 */
#include "scene/scene_description.h"

#include <algorithm>
#include <numbers>

namespace flexhost {
namespace {

VectorChannel keyedGroup(const std::array<lightwave::Envelope, 9>& envelopes, std::size_t first, double unit, int from,
                         int to, double fps) {
  const lightwave::Envelope* group[3] = {&envelopes[first], &envelopes[first + 1], &envelopes[first + 2]};
  const bool moves =
      std::any_of(std::begin(group), std::end(group), [](const lightwave::Envelope* e) { return e->keys.size() > 1; });
  if (!moves) {
    Vec3 value{};
    // A still group is evaluated once, at time 0.
    for (std::size_t a = 0; a < 3; ++a) value[a] = lightwave::evaluate(*group[a], 0.0) * unit;
    return VectorChannel::constant(value);
  }
  VectorChannel channel;
  channel.interpolation = Interpolation::Linear;
  channel.keys.reserve(static_cast<std::size_t>(to - from + 1));
  for (int frame = from; frame <= to; ++frame) {
    Vec3 value{};
    // Frames become seconds for evaluation, so frame 15 at 30 fps samples 0.5 s; rotation uses
    // unit 180/pi to turn radians into degrees.
    for (std::size_t a = 0; a < 3; ++a) value[a] = lightwave::evaluate(*group[a], frame / fps) * unit;
    channel.keys.push_back({static_cast<double>(frame), value});
  }
  return channel;
}

}  // namespace

void keyLightWaveMotion(ItemDescription& item, int first, int last, double framesPerSecond) {
  // Without envelopes the item's channels are left as they are.
  if (!item.envelopes) return;
  item.position = keyedGroup(*item.envelopes, 0, 1.0, first, last, framesPerSecond);
  item.rotation = keyedGroup(*item.envelopes, 3, 180.0 / std::numbers::pi, first, last, framesPerSecond);
  item.scale = keyedGroup(*item.envelopes, 6, 1.0, first, last, framesPerSecond);
}

// Returns the first item with that name, or null when none matches.
const ItemDescription* SceneDescription::findItem(const std::string& name) const {
  for (const ItemDescription& item : items) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

const char* itemTypeName(ItemType type) {
  switch (type) {
    case ItemType::Object: return "object";
    case ItemType::Null: return "null";
    case ItemType::Light: return "light";
    case ItemType::Camera: return "camera";
    case ItemType::Bone: return "bone";
  }
  // The returns after each switch answer for values outside the enumerators.
  return "null";
}

const char* axisName(Axis axis) {
  switch (axis) {
    case Axis::X: return "x";
    case Axis::Y: return "y";
    case Axis::Z: return "z";
  }
  return "z";
}

const char* serverUserName(ServerKind kind) {
  switch (kind) {
    case ServerKind::Bendrail: return "Bendrail";
    case ServerKind::Flexwarp: return "Flexwarp";
    case ServerKind::Plugin: return "plug-in";
  }
  return "plug-in";
}

}  // namespace flexhost
