/*
 * Builds a simulated host from a scene description and a module file, then lets callers play
 * frames and read back deformed points, bounds and the settings the module saves. The constructor
 * does all setup in a fixed order: load the module, add and key the items, give objects their
 * meshes and weight maps, apply and load the servers, then set the rest positions of spline
 * objects. ids_ maps each item name to the host's identifier and is looked up by every later step.
 * applied_ pairs each server description with the instance the module made, in the scene file's
 * order. Times passed to the host are frame numbers divided by the scene's frames per second.
 */
#include "cli/scene_host.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <set>

#include "cli/module_settings.h"
#include "curveobject/curve_object.h"
#include "host/lw_custom_obj.h"
#include "host/lw_displacement.h"
#include "host/lw_viewport_info.h"
#include "host/lw_vparm.h"
#include "host/server_info.h"
#include "simhost/envelope_service.h"
#include "simhost/vparm_service.h"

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
  // Reached only if the value is none of the named enumerators.
  return LWI_OBJECT;
}

const ServerInfo& serverInfo(ServerKind kind) {
  // Bendrail servers use the spline object's server information; every other kind uses the
  // deformer's.
  return kind == ServerKind::Bendrail ? kSplineObjectInfo : kDeformerInfo;
}

// The instance the module made, as the class it made it. The host builds this
// module from the same sources, so it may use the instances' own operations
// where a user would press a panel button ("Set Rest Position").
CurveObject* asCurveObject(LWInstance instance) {
  // The handle holds a CustomObjectBase pointer, so it is cast to that base first and then down to
  // CurveObject.
  return static_cast<CurveObject*>(static_cast<CustomObjectBase*>(instance));
}

// Entries kept of each of the host's records.
constexpr std::size_t kKeptRecords = 4096;

// Prefix for error messages, for example "scene.json: servers[2]" for the third server in the
// file.
std::string place(const SceneDescription& scene, std::size_t serverIndex) {
  return scene.file.string() + ": servers[" + std::to_string(serverIndex) + "]";
}

}  // namespace

SceneHost::SceneHost(const SceneDescription& scene, const std::vector<ObjectMesh>& meshes,
                     const std::filesystem::path& modulePath, FrameSpan frames)
    : scene_(scene), frames_(frames), host_(std::make_unique<simhost::Host>()) {
  // The error_code overload makes a missing or unreadable path a SceneError here instead of a
  // filesystem exception.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(modulePath, ec)) {
    throw SceneError(modulePath.string() + ": module file not found");
  }
  // A long run must not grow: every frame adds a lookup. Only the log's
  // module faults are read, at the end, and the newest of them are enough.
  host_->limitRecords(kKeptRecords);
  if (!host_->loadModule(modulePath.string())) throw SceneError(host_->error());
  host_->setFramesPerSecond(scene.framesPerSecond);
  // Servers refer to items and meshes, and rest positions need loaded spline objects, so these
  // four steps must stay in this order.
  addItems();
  addMeshes(meshes);
  applyServers();
  setRestPositions();
}

SceneHost::~SceneHost() = default;

LWItemID SceneHost::itemId(const std::string& name) const {
  auto it = ids_.find(name);
  return it == ids_.end() ? nullptr : it->second;
}

// An empty result means the channel is constant and callers set a single base value. Otherwise
// every whole frame from the earlier to the later of the requested and the scene's first frame,
// and up to the later of their last frames, plus each Bendrail rest frame, so the rest pose is
// keyed exactly. Span 1..10, scene 0..5 and rest frame 2.5 give frames 0 to 10 and 2.5, twelve
// keys; the set sorts them, and a rest frame of 3 adds nothing.
std::vector<double> SceneHost::keyFrames(bool animated) const {
  if (!animated) return {};
  std::set<double> frames;
  const int first = std::min(frames_.first, scene_.firstFrame);
  const int last = std::max(frames_.last, scene_.lastFrame);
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
        // Walks up the parent chain to the nearest Object. It is already in ids_ because objects
        // were added in the first pass; with no Object above, the bone gets a null object.
        for (const ItemDescription* up = scene_.findItem(item.parent); up != nullptr;
             up = scene_.findItem(up->parent)) {
          if (up->type == ItemType::Object) {
            boneObject = ids_.at(up->name);
            break;
          }
        }
      }
      // A repeated name replaces the earlier entry in ids_.
      ids_[item.name] = host_->addItem(hostItemType(item.type), item.name, nullptr, boneObject);
    }
  }
  // Runs after every item exists, so that ids_.at finds any parent named in the file.
  for (const ItemDescription& item : scene_.items) {
    simhost::Item* hostItem = host_->item(ids_.at(item.name));
    if (!item.parent.empty()) host_->scene().setParent(*hostItem, host_->item(ids_.at(item.parent)));
    hostItem->pivot = {item.pivot[0], item.pivot[1], item.pivot[2]};
    keyItem(item, ids_.at(item.name));
  }
}

// Position, rotation and scale each fill three consecutive host channels, starting at CH_X, CH_H
// and CH_SX. Rotation is converted from degrees, so 90 becomes pi/2. A constant channel sets only
// the base value from its first key; an animated one gets a key at each frame from keyFrames, at
// time frame / fps, so frame 12 at 24 fps is 0.5 s.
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
    const std::vector<double> frames = keyFrames(!group.channel.isConstant());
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

// Points are narrowed from double to float for the host. Each weight map's values are passed as
// optional floats.
void SceneHost::addMeshes(const std::vector<ObjectMesh>& meshes) {
  for (const ObjectMesh& object : meshes) {
    const LWItemID id = ids_.at(object.item);
    std::vector<std::array<float, 3>> points;
    points.reserve(object.mesh.points.size());
    for (const Vec3& p : object.mesh.points) {
      points.push_back({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
    }
    host_->setMesh(id, points);
    for (const WeightValues& map : object.weightMaps) {
      std::vector<std::optional<float>> values(map.values.begin(), map.values.end());
      host_->addWeightMap(id, map.name, values);
    }
  }
}

void SceneHost::applyServers() {
  // Gives the host's numeric identifier for an item name, so settings lines built from options
  // already use the new identifiers.
  const ItemIdLookup idOf = [this](const std::string& name) { return itemIdValue(ids_.at(name)); };
  // Items whose identifier in the file is not the one the host gave them:
  // raw settings lines hear of the new identifiers through changeID, as after
  // loading a scene into a host that already holds items.
  std::vector<simhost::IdPair> renumbered;
  for (const ItemDescription& item : scene_.items) {
    const LWItemID id = ids_.at(item.name);
    // Pairs the file's identifier with the host's, only where the file gives one and it differs.
    if (item.id && *item.id != itemIdValue(id)) renumbered.push_back({itemIdFromValue(*item.id), id});
  }

  // Spline objects first, so that every deformer finds its splines when it loads.
  for (ServerKind kind : {ServerKind::Bendrail, ServerKind::Flexwarp}) {
    std::vector<simhost::AppliedServer*> loadedRaw;
    for (std::size_t i = 0; i < scene_.servers.size(); ++i) {
      const ServerDescription& server = scene_.servers[i];
      if (server.kind != kind) continue;
      const ServerInfo& info = serverInfo(kind);
      std::string refusal;
      // On refusal the module's reason, if any, is appended to the error.
      const LWInstance instance = host_->applyServer(ids_.at(server.item), info.handlerClass, info.serverName, &refusal);
      if (instance == nullptr) {
        throw SceneError(place(scene_, i) + ": the module refused " + info.userName + " on \"" + server.item +
                         "\"" + (refusal.empty() ? std::string() : ": " + refusal));
      }
      std::vector<std::string> lines;
      if (const auto* raw = std::get_if<SettingsLines>(&server.configuration)) {
        lines = raw->lines;
        // Only raw settings lines are told of renumbered items; lines built from options already
        // used idOf.
        loadedRaw.push_back(host_->applied(instance));
      } else if (const auto* bendrail = std::get_if<BendrailOptions>(&server.configuration)) {
        lines = bendrailSettingsLines(*bendrail, idOf);
      } else {
        lines = flexwarpSettingsLines(std::get<FlexwarpOptions>(server.configuration), idOf);
      }
      const std::string error = host_->loadInstance(instance, lines);
      if (!error.empty()) throw SceneError(place(scene_, i) + ": the module could not load the settings: " + error);
      if (const auto* bendrail = std::get_if<BendrailOptions>(&server.configuration)) {
        // The fix-length offset and scale are keyed once the instance has loaded its settings.
        animateFixLength(instance, bendrail->fixLength);
      }
      // Keeps a pointer into scene_.servers; savedDescription turns it back into an index, so that
      // vector must not change after this.
      applied_.push_back({&server, instance});
    }
    // Sent once per kind, after all raw instances of that kind have loaded.
    if (!renumbered.empty() && !loadedRaw.empty()) host_->sendChangeId(renumbered, &loadedRaw);
  }
  // The pointers all point into one vector, so sorting by them puts applied_ in file order
  // whatever the kind pass.
  std::sort(applied_.begin(), applied_.end(),
            [](const Applied& a, const Applied& b) { return a.description < b.description; });
}

void SceneHost::animateFixLength(LWInstance instance, const FixLengthOptions& options) {
  CurveObject* spline = asCurveObject(instance);
  keyParameter(spline->fixLengthPos().handle(), options.offset);
  keyParameter(spline->fixLengthSize().handle(), options.scale);
}

// What a user does in the host's envelope editor: keys on the parameter's channel.
void SceneHost::keyParameter(LWVParmID parameter, const ScalarChannel& channel) {
  // A missing parameter or a channel with no keys leaves the parameter as the module set it.
  if (parameter == nullptr || channel.keys.empty()) return;
  const LWVParmFuncs* functions = host_->vparms().record();
  const std::vector<double> frames = keyFrames(!channel.isConstant());
  // A constant channel sets the value directly, without an envelope.
  if (frames.empty()) {
    const double value[3] = {channel.keys.front().value, 0.0, 0.0};
    functions->setVal(parameter, value);
    return;
  }
  // Turns the envelope on, so that getEnv returns the parameter's envelope.
  functions->setState(parameter, functions->getState(parameter) | LWVPSF_ENV);
  LWEnvelopeID envelopes[3] = {};
  functions->getEnv(parameter, envelopes);
  simhost::Envelope* envelope = envelopes[0] ? host_->envelopes().envelope(envelopes[0]) : nullptr;
  if (envelope == nullptr) return;
  while (!envelope->keys.empty()) host_->envelopes().removeKey(*envelope, envelope->keys.front().get());
  for (double frame : frames) {
    host_->envelopes().setKey(*envelope, frame / scene_.framesPerSecond, evaluateChannel(channel, frame));
  }
}

void SceneHost::setRestPositions() {
  // Before the first frame pass, so that no point is ever bound to an empty rest spline.
  for (const Applied& applied : applied_) {
    const auto* options = std::get_if<BendrailOptions>(&applied.description->configuration);
    if (options == nullptr) continue;
    // Without a rest frame the scene's first frame is used; firstFrame 0 gives time 0.
    const double frame = options->restFrame.value_or(static_cast<double>(scene_.firstFrame));
    asCurveObject(applied.instance)->setRestPosition(frame / scene_.framesPerSecond);
  }
}

void SceneHost::playFrame(int frame) { host_->goToFrame(frame); }

// Resizes points to the item's mesh point count. A deformed mesh already in world space is copied;
// otherwise the deformed points, or the undeformed mesh points when nothing deformed it, are moved
// by the item's world transform at the host's current time.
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
  for (std::size_t i = 0; i < count; ++i) {
    const simhost::Vec3 q = deformed != nullptr
                                ? deformed->points[i]
                                : simhost::Vec3{item->mesh.points[i][0], item->mesh.points[i][1], item->mesh.points[i][2]};
    points[i] = host_->scene().worldPoint(*item, q, time);
  }
}

// Counts every mesh point at the first frame and each item's position at every frame; later-frame
// mesh points count only through their item's position.
Bounds SceneHost::sceneBounds(int first, int last) const {
  Bounds bounds;
  const double firstTime = first / scene_.framesPerSecond;
  for (const auto& [name, id] : ids_) {
    const simhost::Item* item = host_->item(id);
    for (const auto& p : item->mesh.points) {
      bounds.add(host_->scene().worldPoint(*item, {p[0], p[1], p[2]}, firstTime));
    }
    for (int frame = first; frame <= last; ++frame) {
      bounds.add(host_->scene().transform(*item, frame / scene_.framesPerSecond).position);
    }
  }
  return bounds;
}

void SceneHost::setViewScale(double worldPerPixel) {
  // A non-positive scale falls back to 1 world unit per pixel.
  const double s = worldPerPixel > 0.0 ? worldPerPixel : 1.0;
  // A single top view whose diagonal matrix scales each axis by s.
  host_->views() = {{LVVIEWT_TOP, {0.0, 0.0, 0.0}, {s, 0.0, 0.0, 0.0, s, 0.0, 0.0, 0.0, s}}};
}

// Returns a copy of the scene with each item's identifier replaced by the host's and each applied
// server's configuration replaced by the settings lines its instance saves now.
SceneDescription SceneHost::savedDescription() const {
  SceneDescription saved = scene_;
  for (ItemDescription& item : saved.items) item.id = itemIdValue(ids_.at(item.name));
  for (const Applied& applied : applied_) {
    // The pointer stored by applyServers, minus the start of scene_.servers, is that server's
    // index, which is the same in the copy.
    const auto index = static_cast<std::size_t>(applied.description - scene_.servers.data());
    saved.servers[index].configuration = SettingsLines{host_->saveInstance(applied.instance)};
  }
  return saved;
}

}  // namespace flexhost
