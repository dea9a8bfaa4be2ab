/*
 * Turns the host's live scene back into a SceneDescription. Frame range, rate and file are copied
 * from the original description. Every item gets a unique name, and that one name map is reused to
 * resolve parents and the items that servers are applied to. Type, mesh and weight maps are taken
 * from the original's item of the same name when there is one. Each applied server is then saved,
 * either as settings lines for the two built-in warps or as plugin settings.
 */
#include "player/host_scene.h"

#include <numbers>
#include <set>

#include "scene/server_names.h"

namespace flexhost {
namespace {

// A described type always wins. Without one, any host type other than light, camera or bone
// becomes Null when the mesh has no points and Object otherwise.
ItemType typeOf(const simhost::Item& item, const ItemDescription* described) {
  if (described != nullptr) return described->type;
  switch (item.type) {
    case LWI_LIGHT: return ItemType::Light;
    case LWI_CAMERA: return ItemType::Camera;
    case LWI_BONE: return ItemType::Bone;
    default: return item.mesh.points.empty() ? ItemType::Null : ItemType::Object;
  }
}

// One of position, rotation or scale: a constant while no component has
// keys, else linear keys at every time any component has one (the host's
// channels are linear between keys, so this is the same motion).
VectorChannel describeChannels(const simhost::Item& item, int first, double unit, double framesPerSecond) {
  // A std::set sorts and merges the key times of all three components. For example, X keys at 0
  // and 1 plus Y keys at 1 and 2 give the times 0, 1 and 2.
  std::set<double> times;
  for (int axis = 0; axis < 3; ++axis) {
    // The three components are read as consecutive channels starting at first, and at() throws if
    // the item has fewer channels than that.
    for (const auto& [time, value] : item.channels.at(static_cast<std::size_t>(first + axis)).keys()) {
      (void)value;
      times.insert(time);
    }
  }
  const auto component = [&](int axis) -> const simhost::Channel& {
    return item.channels.at(static_cast<std::size_t>(first + axis));
  };
  if (times.empty()) {
    return VectorChannel::constant({component(0).base() / unit, component(1).base() / unit, component(2).base() / unit});
  }
  VectorChannel channel;
  channel.interpolation = Interpolation::Linear;
  for (double time : times) {
    // A time far from every pending edit: keys only.
    Vec3 value{};
    for (int axis = 0; axis < 3; ++axis) {
      // A component with no key at this time still gets its value there, so every merged key
      // carries all three axes.
      value[static_cast<std::size_t>(axis)] = component(axis).value(time, time + 1.0e9) / unit;
    }
    // Times are scaled by framesPerSecond, so a time of 0.5 at 24 gives a key at 12.
    channel.keys.push_back({time * framesPerSecond, value});
  }
  return channel;
}

}  // namespace

std::map<const simhost::Item*, std::string> uniqueItemNames(const simhost::Host& host) {
  std::map<const simhost::Item*, std::string> names;
  std::set<std::string> taken;
  for (const simhost::Item* item : host.scene().allItems()) {
    std::string name = item->name;
    // The first item in allItems keeps the plain name. Later items with the same name get "Arm
    // (2)", then "Arm (3)", skipping any suffix that is already taken.
    for (int n = 2; !taken.insert(name).second; ++n) name = item->name + " (" + std::to_string(n) + ")";
    names[item] = name;
  }
  return names;
}

SceneDescription describeHostScene(simhost::Host& host, const SceneDescription& original) {
  SceneDescription saved;
  saved.file = original.file;
  saved.firstFrame = original.firstFrame;
  saved.lastFrame = original.lastFrame;
  saved.framesPerSecond = original.framesPerSecond;
  const std::map<const simhost::Item*, std::string> names = uniqueItemNames(host);
  // Rotation is passed 1/degrees as its unit, so dividing by it multiplies by 180/π: π/2 becomes
  // 90.
  const double degrees = 180.0 / std::numbers::pi;
  for (const simhost::Item* item : host.scene().allItems()) {
    ItemDescription d;
    d.name = names.at(item);
    // The lookup uses the unique name, so a renamed duplicate such as "Arm (2)" matches only an
    // original item that has that exact name.
    const ItemDescription* described = original.findItem(d.name);
    d.type = typeOf(*item, described);
    d.id = itemIdValue(host.id(*item));
    if (item->parent != nullptr) d.parent = names.at(item->parent);
    d.pivot = {item->pivot[0], item->pivot[1], item->pivot[2]};
    d.position = describeChannels(*item, simhost::CH_X, 1.0, saved.framesPerSecond);
    d.rotation = describeChannels(*item, simhost::CH_H, 1.0 / degrees, saved.framesPerSecond);
    d.scale = describeChannels(*item, simhost::CH_SX, 1.0, saved.framesPerSecond);
    if (described != nullptr) {
      d.mesh = described->mesh;
      d.weightMaps = described->weightMaps;
    }
    saved.items.push_back(std::move(d));
  }
  for (const auto& applied : host.instances()) {
    // Instances missing their server or their item are dropped instead of being saved half-filled.
    if (applied->server == nullptr || applied->item == nullptr) continue;
    ServerDescription server;
    const std::string& name = applied->server->name;
    server.item = names.at(applied->item);
    if (name == kBendrailNames.serverName || name == kFlexwarpNames.serverName) {
      server.kind = name == kBendrailNames.serverName ? ServerKind::Bendrail : ServerKind::Flexwarp;
      server.configuration = SettingsLines{host.saveInstance(applied->instance)};
    } else {
      server.kind = ServerKind::Plugin;
      server.configuration = PluginSettings{applied->server->className, name, host.saveInstance(applied->instance)};
    }
    saved.servers.push_back(std::move(server));
  }
  return saved;
}

}  // namespace flexhost
