#include "scene/scene_writer.h"

#include "scene/atomic_file.h"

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
  return "smooth";
}

template <class T, class ValueJson>
Json channelJson(const KeyedChannel<T>& channel, ValueJson valueJson) {
  if (channel.isConstant()) return valueJson(channel.keys.front().value);
  Json keys = Json::array();
  for (const auto& key : channel.keys) keys.push_back(Json{{"frame", key.frame}, {"value", valueJson(key.value)}});
  Json result = Json::object();
  if (channel.interpolation != Interpolation::Smooth) result["interpolation"] = interpolationName(channel.interpolation);
  result["keys"] = std::move(keys);
  return result;
}

Json vectorChannelJson(const VectorChannel& channel) { return channelJson(channel, vectorJson); }
Json scalarChannelJson(const ScalarChannel& channel) {
  return channelJson(channel, [](double v) { return Json(v); });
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
  if (item.pivot != Vec3{}) result["pivot"] = vectorJson(item.pivot);
  result["position"] = vectorChannelJson(item.position);
  result["rotation"] = vectorChannelJson(item.rotation);
  result["scale"] = vectorChannelJson(item.scale);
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
  const std::filesystem::path folder = std::filesystem::absolute(sceneFolder).lexically_normal();
  Json result;
  result["frames"] = Json{{"first", scene.firstFrame}, {"last", scene.lastFrame}, {"fps", scene.framesPerSecond}};
  Json items = Json::array();
  for (const ItemDescription& item : scene.items) items.push_back(itemJson(item, folder));
  result["items"] = std::move(items);
  Json servers = Json::array();
  for (const ServerDescription& server : scene.servers) servers.push_back(serverJson(server));
  result["servers"] = std::move(servers);
  return result;
}

void writeSceneFile(const std::filesystem::path& path, const SceneDescription& scene) {
  const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
  std::string text;
  try {
    text = sceneToJson(scene, folder).dump(2) + "\n";
  } catch (const nlohmann::json::type_error&) {
    // JSON text is UTF-8; anything else would be replaced or lost.
    throw std::runtime_error(path.string() + ": cannot write: a name or settings line is not UTF-8 text");
  }
  AtomicFile file(path);
  file.write(text);
  file.commit();
}

}  // namespace flexhost
