#include "player/scene_host.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>

#include "player/module_texts.h"
#include "player/panel_session.h"
#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_displacement.h"
#include "lwsdk/lw_viewport_info.h"
#include "scene/module_settings.h"
#include "scene/server_names.h"
#include "simhost/scene_info_service.h"

namespace flexhost {
namespace {

int hostItemType(ItemType type) {
  switch (type) {
    case ItemType::Object:
    case ItemType::Null: return LWI_OBJECT;  // a null is an object without points
    case ItemType::Light: return LWI_LIGHT;
    case ItemType::Camera: return LWI_CAMERA;
    case ItemType::Bone: return LWI_BONE;
  }
  return LWI_OBJECT;
}

// Where a channel's last key is (a channel without keys is 0 everywhere).
template <class Channel>
double lastKeyFrame(const Channel& channel) {
  return channel.keys.empty() ? 0.0 : channel.keys.back().frame;
}

// Entries kept of each of the host's records.
constexpr std::size_t kKeptRecords = 4096;

// Where a server is applied: the plug-in block's line of a LightWave scene,
// the entry of a JSON scene's servers.
std::string place(const SceneDescription& scene, std::size_t serverIndex) {
  const int line = scene.servers[serverIndex].line;
  if (line > 0) return scene.file.string() + ": line " + std::to_string(line);
  return scene.file.string() + ": servers[" + std::to_string(serverIndex) + "]";
}

}  // namespace

SceneHost::SceneHost(const SceneDescription& scene, const std::vector<ObjectMesh>& meshes,
                     const std::filesystem::path& modulePath, FrameSpan frames, bool renderNode)
    : scene_(scene), frames_(frames), host_(std::make_unique<simhost::Host>()) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(modulePath, ec)) {
    throw SceneError(modulePath.string() + ": module file not found");
  }
  // A long run must not grow: every frame adds a lookup. Only the log's
  // module faults are read, at the end, and the newest of them are enough.
  host_->limitRecords(kKeptRecords);
  if (renderNode) host_->becomeRenderNode();
  if (!host_->loadModule(modulePath.string())) throw SceneError(host_->error());
  host_->setFramesPerSecond(scene.framesPerSecond);
  simhost::SceneInfoService& info = host_->sceneInfo();
  info.name = scene.file.filename().string();
  info.filename = scene.file.string();
  info.frameStart = scene.firstFrame;
  info.frameEnd = scene.lastFrame;
  addItems();
  addMeshes(meshes);
  applyServers();
  if (!renderNode) setUpThroughPanels();
}

SceneHost::~SceneHost() = default;

LWItemID SceneHost::itemId(const std::string& name) const {
  auto it = ids_.find(name);
  return it == ids_.end() ? nullptr : it->second;
}

std::vector<double> SceneHost::keyFrames(bool animated, double lastKey) const {
  if (!animated) return {};
  std::set<double> frames;
  const int first = std::min(frames_.first, scene_.firstFrame);
  // Past its last key a description's channel holds its last value, and so
  // do the host's channels and envelopes past theirs: the scene's frames after
  // both the frames played and that key add nothing but time (a scene ending
  // at frame 1000000 played for two frames).
  const int held = lastKey >= scene_.lastFrame ? scene_.lastFrame : static_cast<int>(std::ceil(lastKey));
  const int last = std::max(frames_.last, held);
  for (int f = first; f <= last; ++f) frames.insert(f);
  for (const ServerDescription& server : scene_.servers) {
    if (const auto* options = std::get_if<BendrailOptions>(&server.configuration)) {
      if (options->restFrame) frames.insert(*options->restFrame);
    }
  }
  return {frames.begin(), frames.end()};
}

void SceneHost::addItems() {
  // Bones need their object when they are made; identifiers count within a
  // type, so adding bones last keeps every item's identifier in file order.
  for (int pass = 0; pass < 2; ++pass) {
    for (const ItemDescription& item : scene_.items) {
      const bool bone = item.type == ItemType::Bone;
      if (bone != (pass == 1)) continue;
      LWItemID boneObject = nullptr;
      if (bone) {
        for (const ItemDescription* up = scene_.findItem(item.parent); up != nullptr;
             up = scene_.findItem(up->parent)) {
          if (up->type == ItemType::Object) {
            boneObject = ids_.at(up->name);
            break;
          }
        }
      }
      ids_[item.name] = host_->addItem(hostItemType(item.type), item.name, nullptr, boneObject);
    }
  }
  itemIds_.clear();
  for (const ItemDescription& item : scene_.items) {
    itemIds_.push_back(ids_.at(item.name));
    simhost::Item* hostItem = host_->item(ids_.at(item.name));
    if (!item.parent.empty()) host_->scene().setParent(*hostItem, host_->item(ids_.at(item.parent)));
    hostItem->pivot = {item.pivot[0], item.pivot[1], item.pivot[2]};
    keyItem(item, ids_.at(item.name));
  }
}

void SceneHost::keyItem(const ItemDescription& item, LWItemID id) {
  simhost::Item* hostItem = host_->item(id);
  const double degrees = std::numbers::pi / 180.0;
  const struct {
    const VectorChannel& channel;
    int first;
    double unit;
  } groups[] = {{item.position, simhost::CH_X, 1.0}, {item.rotation, simhost::CH_H, degrees},
                {item.scale, simhost::CH_SX, 1.0}};
  for (const auto& group : groups) {
    const std::vector<double> frames = keyFrames(!group.channel.isConstant(), lastKeyFrame(group.channel));
    for (std::size_t axis = 0; axis < 3; ++axis) {
      simhost::Channel& channel = hostItem->channels.at(static_cast<std::size_t>(group.first) + axis);
      if (frames.empty()) {
        channel.setBase(group.channel.keys.front().value[axis] * group.unit);
        continue;
      }
      for (double frame : frames) {
        channel.setKey(frame / scene_.framesPerSecond, evaluateChannel(group.channel, frame)[axis] * group.unit);
      }
    }
  }
}

void SceneHost::addMeshes(const std::vector<ObjectMesh>& meshes) {
  for (const ObjectMesh& object : meshes) {
    const LWItemID id = ids_.at(object.item);
    std::vector<std::array<float, 3>> points;
    points.reserve(object.mesh.points.size());
    for (const Vec3& p : object.mesh.points) {
      points.push_back({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
    }
    host_->setMesh(id, points);
    host_->setPolygons(id, object.mesh.faceIndices, object.mesh.faceStarts);
    for (const WeightValues& map : object.weightMaps) {
      std::vector<std::optional<float>> values(map.values.begin(), map.values.end());
      host_->addWeightMap(id, map.name, values);
    }
  }
}

void SceneHost::applyServers() {
  const ItemIdLookup idOf = [this](const std::string& name) { return itemIdValue(ids_.at(name)); };
  // Items whose identifier in the file is not the one the host gave them:
  // raw settings lines hear of the new identifiers through changeID, as after
  // loading a scene into a host that already holds items.
  std::vector<simhost::IdPair> renumbered;
  for (const ItemDescription& item : scene_.items) {
    const LWItemID id = ids_.at(item.name);
    if (item.id && *item.id != itemIdValue(id)) renumbered.push_back({itemIdFromValue(*item.id), id});
  }

  // Spline objects first, so that every deformer finds its splines when it
  // loads; servers of other plug-ins last.
  for (ServerKind kind : {ServerKind::Bendrail, ServerKind::Flexwarp, ServerKind::Plugin}) {
    std::vector<simhost::AppliedServer*> loadedRaw;
    for (std::size_t i = 0; i < scene_.servers.size(); ++i) {
      const ServerDescription& server = scene_.servers[i];
      if (server.kind != kind) continue;
      const auto* plugin = std::get_if<PluginSettings>(&server.configuration);
      const ServerNames info = plugin ? ServerNames{plugin->handlerClass.c_str(), plugin->serverName.c_str(),
                                                    plugin->serverName.c_str()}
                                      : serverNames(kind);
      std::string refusal;
      const LWInstance instance = host_->applyServer(ids_.at(server.item), info.handlerClass, info.serverName, &refusal);
      if (instance == nullptr) {
        const bool second = std::any_of(applied_.begin(), applied_.end(), [&](const Applied& a) {
          return a.description->kind == kind && a.description->item == server.item;
        });
        const std::string words = refusal.empty() ? std::string() : ": " + withEnglish(refusal);
        if (second && kind != ServerKind::Plugin) {
          throw SceneError(place(scene_, i) + ": a second " + info.userName + " on \"" + server.item +
                           "\": the module takes one per item" + words);
        }
        throw SceneError(place(scene_, i) + ": the module refused " + info.userName + " on \"" + server.item + "\"" +
                         words);
      }
      std::vector<std::string> lines;
      if (plugin != nullptr) {
        lines = plugin->lines;
        loadedRaw.push_back(host_->applied(instance));
      } else if (const auto* raw = std::get_if<SettingsLines>(&server.configuration)) {
        lines = raw->lines;
        loadedRaw.push_back(host_->applied(instance));
      } else if (const auto* bendrail = std::get_if<BendrailOptions>(&server.configuration)) {
        lines = bendrailSettingsLines(*bendrail, idOf);
      } else {
        lines = flexwarpSettingsLines(std::get<FlexwarpOptions>(server.configuration), idOf);
      }
      const std::string error = host_->loadInstance(instance, lines);
      if (!error.empty()) throw SceneError(place(scene_, i) + ": the module could not load the settings: " + error);
      applied_.push_back({&server, instance});
    }
    if (!renumbered.empty() && !loadedRaw.empty()) host_->sendChangeId(renumbered, &loadedRaw);
  }
  std::sort(applied_.begin(), applied_.end(),
            [](const Applied& a, const Applied& b) { return a.description < b.description; });
}

// True when a deformer of the description links the spline object on `item`:
// without a link its panel's "Transform" page stays disabled. A deformer
// given as raw settings lines may link anything, so it counts as a link.
bool SceneHost::linked(const std::string& item) const {
  for (const ServerDescription& server : scene_.servers) {
    if (server.kind != ServerKind::Flexwarp) continue;
    const auto* options = std::get_if<FlexwarpOptions>(&server.configuration);
    if (options == nullptr) return true;
    if (std::find(options->splines.begin(), options->splines.end(), item) != options->splines.end()) return true;
  }
  return false;
}

// The steps of a panel script that key one Fix Length parameter: its "E"
// button gives it an envelope and opens the host's envelope editor, where the
// keys go in. Nothing for a constant at the parameter's default.
void SceneHost::keyFixLength(PanelScript& script, const char* label, const ScalarChannel& channel,
                             double defaultValue) const {
  if (channel.keys.empty() || (channel.isConstant() && channel.keys.front().value == defaultValue)) return;
  ScriptStep press;
  press.label = "E";
  press.beside = label;
  press.place = std::string("\"E\" of \"") + label + "\"";
  script.steps.push_back(press);
  ScriptStep keys;
  keys.kind = StepKind::Envelope;
  keys.place = std::string("the keys of \"") + label + "\"";
  const std::vector<double> frames = keyFrames(!channel.isConstant(), lastKeyFrame(channel));
  if (frames.empty()) keys.keys.push_back({0.0, channel.keys.front().value});
  for (double frame : frames) keys.keys.push_back({frame, evaluateChannel(channel, frame)});
  script.steps.push_back(keys);
}

void SceneHost::setUpThroughPanels() {
  // Before the run's first frame, as a user sets a scene up before playing it.
  for (const Applied& applied : applied_) {
    const auto* options = std::get_if<BendrailOptions>(&applied.description->configuration);
    if (options == nullptr) continue;
    const auto index = static_cast<std::size_t>(applied.description - scene_.servers.data());
    const FixLengthOptions& fix = options->fixLength;
    if (!linked(applied.description->item)) continue;  // nothing reads the rest spline or Fix Length

    PanelScript script;
    const auto step = [&script](StepKind kind, std::string label, std::string place) {
      ScriptStep s;
      s.kind = kind;
      s.label = std::move(label);
      s.place = std::move(place);
      script.steps.push_back(s);
    };
    step(StepKind::Press, "Transform", "the \"Transform\" tab");
    // "Position" and "Scale" are usable only while "Fix Length" is on.
    PanelScript keys;
    keyFixLength(keys, "Position", fix.offset, 0.0);
    keyFixLength(keys, "Scale", fix.scale, 1.0);
    if (!keys.steps.empty()) {
      if (!fix.enabled) step(StepKind::Press, "Fix Length", "\"Fix Length\" on");
      script.steps.insert(script.steps.end(), keys.steps.begin(), keys.steps.end());
      if (!fix.enabled) step(StepKind::Press, "Fix Length", "\"Fix Length\" off");
    }
    step(StepKind::Press, "Set Rest Position", "\"Set Rest Position\"");
    step(StepKind::Answer, {}, "the answer");
    // The panel is left on the page it opened with, as the scene file had it.
    step(StepKind::Press, "Anchor Point", "the \"Anchor Point\" tab");

    const double frame = options->restFrame.value_or(static_cast<double>(scene_.firstFrame));
    host_->goToTime(frame / scene_.framesPerSecond);
    PanelSession session(*host_, applied.instance);
    if (session.open()) session.play(script);
    session.close();
    if (!session.problems().empty()) {
      throw SceneError(place(scene_, index) + ": through the spline object's panel: " + session.problems().front());
    }
  }
}

void SceneHost::playFrame(int frame) { host_->goToFrame(frame); }

void SceneHost::worldPoints(LWItemID object, std::vector<Vec3>& points) const {
  const simhost::Item* item = host_->item(object);
  const simhost::DeformedMesh* deformed = host_->deformed(object);
  const double time = host_->time();
  const std::size_t count = item->mesh.points.size();
  points.resize(count);
  if (deformed != nullptr && deformed->world) {
    for (std::size_t i = 0; i < count; ++i) points[i] = deformed->points[i];
    return;
  }
  // One placement for all the points: its chain of parents is walked once.
  const simhost::ItemTransform t = host_->scene().transform(*item, time);
  for (std::size_t i = 0; i < count; ++i) {
    const simhost::Vec3 q = deformed != nullptr
                                ? deformed->points[i]
                                : simhost::Vec3{item->mesh.points[i][0], item->mesh.points[i][1], item->mesh.points[i][2]};
    points[i] = simhost::add(t.position, simhost::mul(simhost::sub(q, item->pivot), t.axes));
  }
}

Bounds SceneHost::sceneBounds(int first, int last) const {
  Bounds bounds;
  simhost::WorldTransforms atFirst(host_->scene(), first / scene_.framesPerSecond);
  for (const auto& [name, id] : ids_) {
    const simhost::Item* item = host_->item(id);
    for (const auto& p : item->mesh.points) bounds.add(atFirst.point(*item, {p[0], p[1], p[2]}));
  }
  // Every item at every frame: each frame's placements are computed once, parents first.
  for (int frame = first; frame <= last; ++frame) {
    simhost::WorldTransforms placed(host_->scene(), frame / scene_.framesPerSecond);
    for (const auto& [name, id] : ids_) bounds.add(placed.of(*host_->item(id)).position);
  }
  return bounds;
}

void SceneHost::setViewScale(double worldPerPixel) {
  const double s = worldPerPixel > 0.0 ? worldPerPixel : 1.0;
  host_->views() = {{LVVIEWT_TOP, {0.0, 0.0, 0.0}, {s, 0.0, 0.0, 0.0, s, 0.0, 0.0, 0.0, s}}};
}

SceneDescription SceneHost::savedDescription() const {
  SceneDescription saved = scene_;
  for (ItemDescription& item : saved.items) item.id = itemIdValue(ids_.at(item.name));
  for (const Applied& applied : applied_) {
    const auto index = static_cast<std::size_t>(applied.description - scene_.servers.data());
    std::vector<std::string> lines = host_->saveInstance(applied.instance);
    if (auto* plugin = std::get_if<PluginSettings>(&saved.servers[index].configuration)) {
      plugin->lines = std::move(lines);
    } else {
      saved.servers[index].configuration = SettingsLines{std::move(lines)};
    }
  }
  return saved;
}

}  // namespace flexhost
