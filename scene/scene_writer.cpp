/*
 * Turns a SceneDescription back into the JSON form the scene reader accepts and writes it to a
 * file. sceneToJson assembles an ordered JSON object, so keys come out in insertion order, from
 * per-item and per-server helpers. Mesh paths are made relative to the scene's folder where
 * possible. Some defaults are left out: a missing id, an empty parent, a zero pivot, smooth
 * interpolation and zero envelope parameters. writeSceneFile converts the whole scene to text
 * before it opens the output.
 */
#include "scene/scene_writer.h"

#include "scene/atomic_file.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace flexhost {
namespace {

using Json = nlohmann::ordered_json;

Json vectorJson(const Vec3& v) { return Json::array({v[0], v[1], v[2]}); }

const char* interpolationName(Interpolation interpolation) {
  switch (interpolation) {
    case Interpolation::Smooth: return "smooth";
    case Interpolation::Linear: return "linear";
    case Interpolation::Step: return "step";
  }
  // Reached only for a value outside the three enumerators.
  return "smooth";
}

template <class T, class ValueJson>
Json channelJson(const KeyedChannel<T>& channel, ValueJson valueJson) {
  // A constant channel is written as its bare value, the form the reader reads back as a constant.
  if (channel.isConstant()) return valueJson(channel.keys.front().value);
  Json keys = Json::array();
  for (const auto& key : channel.keys) keys.push_back(Json{{"frame", key.frame}, {"value", valueJson(key.value)}});
  Json result = Json::object();
  // Smooth is left out; the other interpolations are written by name.
  if (channel.interpolation != Interpolation::Smooth) result["interpolation"] = interpolationName(channel.interpolation);
  result["keys"] = std::move(keys);
  return result;
}

Json vectorChannelJson(const VectorChannel& channel) { return channelJson(channel, vectorJson); }
Json scalarChannelJson(const ScalarChannel& channel) {
  return channelJson(channel, [](double v) { return Json(v); });
}

// These tables must list names in the same order as the reader's tables and the enums they index.
constexpr const char* kShapeNames[] = {"tcb", "hermite", "bezier", "linear", "stepped", "bezier2d"};
constexpr const char* kBehaviorNames[] = {"reset", "constant", "repeat", "oscillate", "offsetRepeat", "linear"};

// A LightWave envelope as it is: every key with its shape and parameters
// (those that are not 0), the pre and post behaviours.
Json envelopeJson(const lightwave::Envelope& envelope) {
  Json keys = Json::array();
  for (const lightwave::Key& key : envelope.keys) {
    Json k{{"value", key.value}, {"time", key.time}, {"shape", kShapeNames[static_cast<int>(key.shape)]}};
    const auto put = [&](const char* name, std::size_t index) {
      // Zero is left out, but -0.0 is kept: -0.0 != 0.0 is false, so only signbit catches it.
      if (key.p[index] != 0.0 || std::signbit(key.p[index])) k[name] = key.p[index];
    };
    if (key.shape == lightwave::Shape::Bezier2D) {
      // A handle is written when either of its two numbers is nonzero; when it is omitted, the
      // reader leaves those slots at their default.
      if (key.p[0] != 0.0 || key.p[1] != 0.0) k["inHandle"] = Json::array({key.p[0], key.p[1]});
      if (key.p[2] != 0.0 || key.p[3] != 0.0) k["outHandle"] = Json::array({key.p[2], key.p[3]});
    } else {
      put("tension", 0);
      put("continuity", 1);
      put("bias", 2);
      put("in", 3);
    }
    put("out", 4);
    put("spare", 5);
    keys.push_back(std::move(k));
  }
  // Pre and post are always written, even at their defaults.
  return Json{{"keys", std::move(keys)},
              {"pre", kBehaviorNames[static_cast<int>(envelope.pre)]},
              {"post", kBehaviorNames[static_cast<int>(envelope.post)]}};
}

Json envelopesJson(const std::array<lightwave::Envelope, 9>& envelopes) {
  Json result = Json::object();
  const char* groups[] = {"position", "rotation", "scale"};
  for (std::size_t g = 0; g < 3; ++g) {
    Json group = Json::array();
    // Slot 3 * g + a matches the reader: position at 0 to 2, rotation at 3 to 5, scale at 6 to 8.
    for (std::size_t a = 0; a < 3; ++a) group.push_back(envelopeJson(envelopes[3 * g + a]));
    result[groups[g]] = std::move(group);
  }
  return result;
}

Json meshJson(const MeshSource& mesh, const std::filesystem::path& folder) {
  if (const auto* tube = std::get_if<TubeShape>(&mesh)) {
    return Json{{"tube",
                 {{"length", tube->length},
                  {"radius", tube->radius},
                  {"rings", tube->rings},
                  {"segments", tube->segments},
                  {"axis", axisName(tube->axis)}}}};
  }
  if (const auto* lwo = std::get_if<LwoFile>(&mesh)) {
    // lexically_proximate gives a relative path when one exists and the path unchanged otherwise,
    // and generic_string uses forward slashes. Example: folder /s and /s/m/a.obj give "m/a.obj".
    // The layer is always written.
    return Json{{"lwo", lwo->path.lexically_proximate(folder).generic_string()}, {"layer", lwo->layer}};
  }
  const std::filesystem::path& file = std::get<ObjFile>(mesh).path;
  return Json{{"obj", file.lexically_proximate(folder).generic_string()}};
}

Json weightMapJson(const WeightMapDescription& map) {
  Json result{{"name", map.name}};
  if (const auto* ramp = std::get_if<WeightRamp>(&map.source)) {
    result["ramp"] = Json{{"axis", axisName(ramp->axis)},
                          {"from", ramp->from},
                          {"to", ramp->to},
                          {"fromWeight", ramp->fromWeight},
                          {"toWeight", ramp->toWeight}};
  } else {
    result["values"] = std::get<std::vector<double>>(map.source);
  }
  return result;
}

Json itemJson(const ItemDescription& item, const std::filesystem::path& folder) {
  Json result{{"name", item.name}, {"type", itemTypeName(item.type)}};
  if (item.id) result["id"] = *item.id;
  if (!item.parent.empty()) result["parent"] = item.parent;
  // A zero pivot is left out.
  if (item.pivot != Vec3{}) result["pivot"] = vectorJson(item.pivot);
  if (item.envelopes) {
    result["envelopes"] = envelopesJson(*item.envelopes);  // the motion as LightWave holds it, at every time
  } else {
    // Position, rotation and scale are always written, constant ones as bare values.
    result["position"] = vectorChannelJson(item.position);
    result["rotation"] = vectorChannelJson(item.rotation);
    result["scale"] = vectorChannelJson(item.scale);
  }
  if (item.mesh) result["mesh"] = meshJson(*item.mesh, folder);
  if (!item.weightMaps.empty()) {
    Json maps = Json::array();
    for (const WeightMapDescription& map : item.weightMaps) maps.push_back(weightMapJson(map));
    result["weightMaps"] = std::move(maps);
  }
  return result;
}

Json serverJson(const ServerDescription& server) {
  if (const auto* plugin = std::get_if<PluginSettings>(&server.configuration)) {
    // A plugin server always writes its settings array, even when empty; its "class" key is what
    // makes the reader treat it as a plugin.
    return Json{{"server", plugin->serverName}, {"class", plugin->handlerClass}, {"item", server.item},
                {"settings", plugin->lines}};
  }
  Json result{{"server", serverUserName(server.kind)}, {"item", server.item}};
  if (const auto* settings = std::get_if<SettingsLines>(&server.configuration)) {
    result["settings"] = settings->lines;
  } else if (const auto* bendrail = std::get_if<BendrailOptions>(&server.configuration)) {
    result["anchors"] = bendrail->anchors;
    result["displayQuality"] = bendrail->displayQuality;
    result["transformQuality"] = bendrail->transformQuality;
    result["active"] = bendrail->active;
    if (!bendrail->weightMap.empty()) result["weightMap"] = bendrail->weightMap;
    const FixLengthOptions& fix = bendrail->fixLength;
    // fixLength is always written in its object form, with enabled spelled out.
    result["fixLength"] = Json{{"enabled", fix.enabled},
                               {"offset", scalarChannelJson(fix.offset)},
                               {"scale", scalarChannelJson(fix.scale)}};
    if (bendrail->restFrame) result["restFrame"] = *bendrail->restFrame;
  } else {
    const auto& flexwarp = std::get<FlexwarpOptions>(server.configuration);
    result["splines"] = flexwarp.splines;
    result["active"] = flexwarp.active;
    result["beforeBones"] = flexwarp.beforeBones;
  }
  return result;
}

}  // namespace

nlohmann::ordered_json sceneToJson(const SceneDescription& scene, const std::filesystem::path& sceneFolder) {
  // Mesh paths are made relative to this absolute, normalized folder.
  const std::filesystem::path folder = std::filesystem::absolute(sceneFolder).lexically_normal();
  Json result;
  result["frames"] = Json{{"first", scene.firstFrame}, {"last", scene.lastFrame}, {"fps", scene.framesPerSecond}};
  Json items = Json::array();
  for (const ItemDescription& item : scene.items) items.push_back(itemJson(item, folder));
  result["items"] = std::move(items);
  Json servers = Json::array();
  for (const ServerDescription& server : scene.servers) servers.push_back(serverJson(server));
  // The servers array is written even when empty.
  result["servers"] = std::move(servers);
  return result;
}

void writeSceneFile(const std::filesystem::path& path, const SceneDescription& scene) {
  const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
  std::string text;
  try {
    // The text is complete before the output file is opened, so a conversion error throws before
    // the output is touched.
    text = sceneToJson(scene, folder).dump(2) + "\n";
  } catch (const nlohmann::json::type_error&) {
    // JSON text is UTF-8; anything else would be replaced or lost.
    throw std::runtime_error(path.string() + ": cannot write: a name or settings line is not UTF-8 text");
  }
  AtomicFile file(path);
  file.write(text);
  // The file is committed only after the whole text has been written to it.
  file.commit();
}

}  // namespace flexhost
