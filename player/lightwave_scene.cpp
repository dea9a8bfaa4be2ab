/*
 * Reads LightWave scenes into scene descriptions, writes them back, and composes new LightWave
 * scenes from descriptions. readLightWave stores three things in a shared origin: the parsed file,
 * each item's name in the description, and a copy of the description as read. saveScene uses that
 * origin to write the same file back, changing only the motions a panel altered, replacing the
 * module's plug-in blocks and appending items the host added. During that save the host is told to
 * renumber items to the file's ids before the describe callback runs, and back afterwards.
 * composeLightWaveScene builds a scene from nothing, with LWO object files for the given meshes
 * and a default light and camera when none exist. envelopeOf turns a keyed channel into LightWave
 * keys for both the save and the compose paths.
 */
#include "player/lightwave_scene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <set>

#include "scene/atomic_file.h"
#include "player/host_scene.h"
#include "scene/json_node.h"
#include "scene/module_settings.h"
#include "player/output_names.h"
#include "scene/scene_meshes.h"
#include "scene/scene_reader.h"
#include "scene/scene_writer.h"
#include "scene/server_names.h"
#include "lwsdk/lw_types.h"
#include "scene/lightwave/file_error.h"
#include "scene/lightwave/object.h"

namespace flexhost {
namespace {

// Degrees per radian. Rotation keys in descriptions are in degrees; envelopesOf multiplies them by
// its inverse, pi/180, so files get radians.
constexpr double kDegrees = 180.0 / std::numbers::pi;
// Channels are keyed at every frame; a range longer than this is a mistake in the file.
constexpr long long kMaxKeyedFrames = 1'000'000;

// Works byte by byte through unsigned char, since tolower of a negative char is undefined. This
// lets the extension test accept "Scene.LWS".
std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A one-to-one mapping from file item kinds to description types. The final return runs only for a
// kind value outside the listed enumerators.
ItemType itemTypeOf(lightwave::ItemKind kind) {
  switch (kind) {
    case lightwave::ItemKind::Object: return ItemType::Object;
    case lightwave::ItemKind::Null: return ItemType::Null;
    case lightwave::ItemKind::Light: return ItemType::Light;
    case lightwave::ItemKind::Camera: return ItemType::Camera;
    case lightwave::ItemKind::Bone: return ItemType::Bone;
  }
  return ItemType::Null;
}

// The inverse of itemTypeOf. lightWaveItem still turns an Object that has no mesh into a Null.
lightwave::ItemKind itemKindOf(ItemType type) {
  switch (type) {
    case ItemType::Object: return lightwave::ItemKind::Object;
    case ItemType::Null: return lightwave::ItemKind::Null;
    case ItemType::Light: return lightwave::ItemKind::Light;
    case ItemType::Camera: return lightwave::ItemKind::Camera;
    case ItemType::Bone: return lightwave::ItemKind::Bone;
  }
  return lightwave::ItemKind::Null;
}

// Tells which of the module's two servers a plug-in block names, by exact server name. Blocks of
// any other server are not described and stay in the file as they are.
std::optional<ServerKind> moduleServer(const std::string& server) {
  if (server == kBendrailNames.serverName) return ServerKind::Bendrail;
  if (server == kFlexwarpNames.serverName) return ServerKind::Flexwarp;
  return std::nullopt;
}

// Returns base if it is free; otherwise the first free name of "base (2)", "base (3)", and so on.
// The result is recorded in taken. Example: with "Cube" and "Cube (2)" taken, "Cube" returns "Cube
// (3)".
std::string uniqueName(const std::string& base, std::set<std::string>& taken) {
  std::string name = base;
  for (int n = 2; !taken.insert(name).second; ++n) name = base + " (" + std::to_string(n) + ")";
  return name;
}

// Makes two passes over the file's items: first a unique name for each item that is not a bone,
// then each item's description, motion keys, mesh and module blocks. File errors are rethrown as
// SceneError. The shared origin ends up with the parsed scene, the names, and a copy of the
// finished description.
SceneSource readLightWave(const std::filesystem::path& file, std::optional<FrameSpan> frames) {
  auto origin = std::make_shared<LightWaveOrigin>();
  try {
    origin->scene = lightwave::readScene(file);
  } catch (const lightwave::FileError& e) {
    throw SceneError(e.what());
  }
  const lightwave::Scene& scene = origin->scene;
  SceneSource source;
  source.warnings = scene.warnings;
  SceneDescription& d = source.description;
  d.file = file;
  d.firstFrame = scene.firstFrame;
  d.lastFrame = scene.lastFrame;
  d.framesPerSecond = scene.framesPerSecond;
  // Channels are keyed at the frames that are played: those asked for (and
  // the scene's first frame, where rest positions are taken), else the
  // scene's render and preview ranges. The envelopes themselves are kept.
  int first = std::min(scene.firstFrame, scene.previewFirstFrame);
  int last = std::max(scene.lastFrame, scene.previewLastFrame);
  // With --frames, the preview range no longer counts, and the requested range is widened only to
  // include the scene's first frame. Example: a scene of frames 1 to 60 with frames 30 to 90 is
  // keyed from 1 to 90.
  if (frames) {
    first = std::min(scene.firstFrame, frames->first);
    last = std::max(scene.firstFrame, frames->last);
  }
  // The cast to long long keeps the span of two extreme ints from overflowing. Up to 1,000,000
  // frames pass: 0 to 999999 is accepted, 0 to 1000000 is refused. The --frames hint is added only
  // when no range was requested.
  if (static_cast<long long>(last) - first >= kMaxKeyedFrames) {
    throw SceneError(file.string() + ": frames " + std::to_string(first) + " to " + std::to_string(last) + " are " +
                     std::to_string(static_cast<long long>(last) - first + 1) + ", more than the " +
                     std::to_string(kMaxKeyedFrames) + " flexhost keys" +
                     (frames ? "" : "; --frames plays fewer"));
  }

  // Names first: parents may come later in the file.
  std::set<std::string> taken;
  // Maps file ids to description names so parents can be resolved in the second pass. Bones get no
  // entry here.
  std::map<std::uint32_t, std::string> nameOf;
  // One slot per file item, left empty for bones. Both the second pass and saveScene skip an item
  // by its empty name.
  origin->names.resize(scene.items.size());
  for (std::size_t i = 0; i < scene.items.size(); ++i) {
    const lightwave::Item& item = scene.items[i];
    if (item.kind == lightwave::ItemKind::Bone) {
      source.warnings.push_back("line " + std::to_string(item.line + 1) + ": bone " + item.name + " is left out");
      continue;
    }
    // Unnamed items are called "Item". An object from a layer above 1 gets ":Layer N" appended, so
    // layers of one LWO differ before uniqueName numbers any clash that remains.
    std::string base = item.name.empty() ? "Item" : item.name;
    if (item.kind == lightwave::ItemKind::Object && item.layer > 1) base += ":Layer " + std::to_string(item.layer);
    origin->names[i] = uniqueName(base, taken);
    nameOf[item.id] = origin->names[i];
  }

  // Keyed by resolved path, so an object file used by several items is parsed once. Only items
  // whose scene gives no pivot need their object read.
  std::map<std::filesystem::path, lightwave::Object> objects;  // read once for their layers' pivots
  for (std::size_t i = 0; i < scene.items.size(); ++i) {
    const lightwave::Item& item = scene.items[i];
    if (origin->names[i].empty()) continue;
    ItemDescription described;
    described.name = origin->names[i];
    described.type = itemTypeOf(item.kind);
    described.id = item.id;
    if (item.parent) {
      auto parent = nameOf.find(*item.parent);
      if (parent != nameOf.end()) {
        described.parent = parent->second;
      } else {
        source.warnings.push_back(described.name + ": its parent is a bone, left out; the item is played unparented");
      }
    }
    described.pivot = item.pivot;
    // The file's envelopes are kept as they are, so envelopesOf can write them back unchanged;
    // keyLightWaveMotion samples them into keys over first to last.
    described.envelopes = item.channels;
    keyLightWaveMotion(described, first, last, scene.framesPerSecond);
    if (item.kind == lightwave::ItemKind::Object) {
      try {
        const std::filesystem::path path = lightwave::resolveContent(item.objectFile, file);
        described.mesh = LwoFile{path, item.layer};
        // Without a pivot in the scene, the pivot comes from the matching layer of the object
        // file. A missing layer is an error naming both files and the scene line.
        if (!item.pivotGiven) {
          auto object = objects.find(path);
          if (object == objects.end()) object = objects.emplace(path, lightwave::readObject(path)).first;
          const lightwave::Layer* layer = object->second.sceneLayer(item.layer);
          if (layer == nullptr) {
            throw SceneError(path.string() + ": has no layer " + std::to_string(item.layer) + " (line " +
                             std::to_string(item.line + 1) + " of " + file.string() + ")");
          }
          described.pivot = layer->pivot;
        }
      } catch (const lightwave::FileError& e) {
        throw SceneError(e.what());
      }
    }
    d.items.push_back(std::move(described));
    // Each block of a module server becomes a server description holding the block's lines and its
    // 1-based line number.
    for (const lightwave::PluginBlock& block : item.plugins) {
      if (auto kind = moduleServer(block.server)) {
        d.servers.push_back({*kind, origin->names[i], SettingsLines{block.lines}, static_cast<int>(block.line) + 1});
      }
    }
  }
  // The host numbers items of a type in the order it is given them; in id
  // order, a file whose ids have no gaps gets its own ids back, and the
  // module's lines keep naming the items they name in the file.
  std::stable_sort(d.items.begin(), d.items.end(),
                   [](const ItemDescription& a, const ItemDescription& b) { return *a.id < *b.id; });
  // Module blocks at scene level belong to no item. They only produce a warning and are not
  // described.
  for (const lightwave::PluginBlock& block : scene.scenePlugins) {
    if (moduleServer(block.server)) {
      source.warnings.push_back("line " + std::to_string(block.line + 1) + ": " + block.server +
                                " outside any item is left out");
    }
  }
  // Copied after the sort, so origin->read matches the description handed back to the caller.
  origin->read = d;
  source.lightwave = std::move(origin);
  return source;
}

// Ids for items the file does not hold, after the highest of their type.
class IdAllocator {
 public:
  // Notes every id in the file, so new ids start past the highest id of their group.
  explicit IdAllocator(const lightwave::Scene& scene) {
    for (const lightwave::Item& item : scene.items) note(item.id);
  }
  // Groups ids by their top four bits and keeps the highest id seen per group. Example: noting
  // 0x10000003 and then 0x10000001 leaves that group at 0x10000003.
  void note(std::uint32_t id) {
    std::uint32_t& top = highest_[id & 0xF0000000u];
    top = std::max(top, id);
  }
  // Lights, cameras and bones have their own base; every other type, nulls included, takes the
  // object base. A group with nothing noted yields its base; otherwise it yields one past the
  // highest id. The result is noted, so the next call moves on. Example: a base B noted up to B+3
  // returns B+4.
  std::uint32_t next(ItemType type) {
    const std::uint32_t base = type == ItemType::Light    ? lightwave::kLightIds
                               : type == ItemType::Camera ? lightwave::kCameraIds
                               : type == ItemType::Bone   ? lightwave::kBoneIds
                                                          : lightwave::kObjectIds;
    auto found = highest_.find(base);
    const std::uint32_t id = found == highest_.end() ? base : found->second + 1;
    note(id);
    return id;
  }

 private:
  std::map<std::uint32_t, std::uint32_t> highest_;
};

// When the item still carries its file envelopes, those are returned. Otherwise it builds nine
// envelopes in the order position, rotation, scale, each as x, y, z.
std::vector<lightwave::Envelope> envelopesOf(const ItemDescription& item, double fps) {
  if (item.envelopes) return {item.envelopes->begin(), item.envelopes->end()};  // as LightWave had them
  std::vector<lightwave::Envelope> channels;
  const struct {
    const VectorChannel& channel;
    double unit;
  } groups[] = {{item.position, 1.0}, {item.rotation, 1.0 / kDegrees}, {item.scale, 1.0}};
  for (const auto& group : groups) {
    for (std::size_t axis = 0; axis < 3; ++axis) channels.push_back(envelopeOf(group.channel, axis, fps, group.unit));
  }
  return channels;
}

// Builds a file item from a description. An Object without a mesh is written as a Null. A parent
// name missing from idOf leaves the item unparented. The pivot is marked as given, so
// readLightWave later takes it from the scene and not from the object file.
lightwave::Item lightWaveItem(const ItemDescription& described, std::uint32_t id, double fps,
                              const std::map<std::string, std::uint32_t>& idOf) {
  lightwave::Item item;
  item.kind = itemKindOf(described.type);
  if (item.kind == lightwave::ItemKind::Object && !described.mesh) item.kind = lightwave::ItemKind::Null;
  item.id = id;
  item.name = described.name;
  if (!described.parent.empty()) {
    if (auto parent = idOf.find(described.parent); parent != idOf.end()) item.parent = parent->second;
  }
  item.pivot = described.pivot;
  item.pivotGiven = true;
  const std::vector<lightwave::Envelope> channels = envelopesOf(described, fps);
  std::copy(channels.begin(), channels.end(), item.channels.begin());
  return item;
}

// Produces a header line with the handler class, slot and server, then the settings lines, then
// EndPlugin. Only a line exactly equal to "EndPlugin" is refused; a line such as " EndPlugin"
// passes.
std::vector<std::string> blockLines(const std::string& handlerClass, int index, const std::string& server,
                                    const std::vector<std::string>& lines) {
  std::vector<std::string> block{"Plugin " + handlerClass + " " + std::to_string(index) + " " + server};
  for (const std::string& line : lines) {
    // The host ends the block at the first line that is exactly EndPlugin.
    if (line == "EndPlugin") throw std::runtime_error(server + " saved a line \"EndPlugin\", which would end its block early");
    block.push_back(line);
  }
  block.push_back("EndPlugin");
  return block;
}

// Goes through AtomicFile; commit is reached only after the whole text has been written without
// throwing.
void writeText(const std::filesystem::path& path, const std::string& text) {
  AtomicFile out(path);
  out.write(text);
  out.commit();
}

// Whether two channels give the same values at every frame of the range and
// at every key of either, up to rounding.
bool sameMotion(const VectorChannel& a, const VectorChannel& b, int first, int last) {
  // Before its first key and after its last a channel holds its end value:
  // frames of the range outside every key of both compare as the nearest
  // key frame does, and are left out (a scene ending at frame 1000000).
  double firstKey = first;
  double lastKey = last;
  // If neither channel has keys, the whole range is compared. Otherwise firstKey and lastKey
  // become the earliest and latest key frame across both channels.
  if (!a.keys.empty() || !b.keys.empty()) {
    firstKey = std::numeric_limits<double>::infinity();
    lastKey = -std::numeric_limits<double>::infinity();
    for (const VectorChannel* channel : {&a, &b}) {
      if (channel->keys.empty()) continue;
      firstKey = std::min(firstKey, channel->keys.front().frame);
      lastKey = std::max(lastKey, channel->keys.back().frame);
    }
  }
  int from = first;
  int to = last;
  // The range is trimmed to the floor of the earliest key, clamped to last, and to the ceiling of
  // the latest key, not below from. Example: for a range of 0 to 1000000 with keys at 2.5 and 40,
  // frames 2 to 40 are compared, plus frame 2.5.
  if (firstKey > first) from = firstKey > last ? last : static_cast<int>(std::floor(firstKey));
  if (lastKey < last) to = lastKey < from ? from : static_cast<int>(std::ceil(lastKey));
  std::set<double> frames;
  for (int f = from; f <= to; ++f) frames.insert(f);
  for (const auto& key : a.keys) frames.insert(key.frame);
  for (const auto& key : b.keys) frames.insert(key.frame);
  for (double frame : frames) {
    const Vec3 u = evaluateChannel(a, frame);
    const Vec3 v = evaluateChannel(b, frame);
    for (std::size_t c = 0; c < 3; ++c) {
      // The tolerance is 1e-9 times (1 + |u|), which acts as an absolute 1e-9 near zero. Example:
      // u = 1000 allows a difference of about 1.0e-6.
      if (std::abs(u[c] - v[c]) > 1e-9 * (1.0 + std::abs(u[c]))) return false;
    }
  }
  return true;
}

// Builds the saved text as an edit of the parsed scene, applied by formatScene. The edit holds new
// motion lines for changed items, module blocks for file items, and full lines for added items.
// fileIds must hold every saved item's name that the file lacks, or at() throws.
std::string lightWaveSceneText(const LightWaveOrigin& origin, const SceneDescription& saved,
                               const std::map<std::string, std::uint32_t>& fileIds) {
  const lightwave::Scene& scene = origin.scene;
  // Maps description names to file item indices. Bones have empty names and are left out.
  std::map<std::string, std::size_t> indexOf;
  for (std::size_t i = 0; i < origin.names.size(); ++i) {
    if (!origin.names[i].empty()) indexOf[origin.names[i]] = i;
  }
  lightwave::SceneEdit edit;
  edit.servers = {kBendrailNames.serverName, kFlexwarpNames.serverName};

  // Motions a panel changed are written again; every other motion stays as the file has it.
  const int first = std::min(scene.firstFrame, scene.previewFirstFrame);
  const int last = std::max(scene.lastFrame, scene.previewLastFrame);
  // Compares each frame of the render and preview span plus every key of either channel. An item
  // is rewritten when its position, rotation or scale differs from the description as read. Items
  // missing from the file or from that description are skipped here.
  for (const ItemDescription& item : saved.items) {
    auto index = indexOf.find(item.name);
    const ItemDescription* read = origin.read.findItem(item.name);
    if (index == indexOf.end() || read == nullptr) continue;
    if (sameMotion(item.position, read->position, first, last) && sameMotion(item.rotation, read->rotation, first, last) &&
        sameMotion(item.scale, read->scale, first, last)) {
      continue;
    }
    // Copies the file item so only its channels change. motionLines gives that item's motion
    // lines, recorded under its file index.
    lightwave::Item changed = scene.items[index->second];
    const std::vector<lightwave::Envelope> channels = envelopesOf(item, saved.framesPerSecond);
    std::copy(channels.begin(), channels.end(), changed.channels.begin());
    edit.itemMotions[index->second] = lightwave::motionLines(changed);
  }

  // Saved items with no file counterpart, except bones, become new file items under their fileIds
  // ids. They are kept by name so module blocks can be attached before their lines are formatted.
  std::map<std::string, lightwave::Item> added;
  for (const ItemDescription& item : saved.items) {
    if (indexOf.contains(item.name) || item.type == ItemType::Bone) continue;
    added.emplace(item.name, lightWaveItem(item, fileIds.at(item.name), saved.framesPerSecond, fileIds));
  }

  // Slot numbers: a block keeps the slot of the block it replaces; more
  // blocks of a class follow the item's highest slot of that class.
  std::map<std::pair<std::string, std::string>, std::vector<int>> freeSlots;  // (item, server) -> slots
  std::map<std::pair<std::string, std::string>, int> nextSlot;               // (item, class) -> next slot
  // Each existing module block offers its slot for reuse, and every block raises its class's next
  // slot past its index. Example: blocks of one class at slots 1 and 3, the first a module block,
  // reuse 1 and then continue at 4.
  for (const auto& [name, index] : indexOf) {
    for (const lightwave::PluginBlock& block : scene.items[index].plugins) {
      if (moduleServer(block.server)) freeSlots[{name, block.server}].push_back(block.index);
      int& next = nextSlot[{name, block.handlerClass}];
      next = std::max(next, block.index + 1);
    }
  }
  // Servers whose configuration is not settings lines are skipped. Freed slots are used in the
  // file's block order; after them, numbering continues at the class's next slot, never below 1.
  for (const ServerDescription& server : saved.servers) {
    const ServerNames& names = serverNames(server.kind);
    const auto* lines = std::get_if<SettingsLines>(&server.configuration);
    if (lines == nullptr) continue;
    std::vector<int>& free = freeSlots[{server.item, names.serverName}];
    int slot;
    if (!free.empty()) {
      slot = free.front();
      free.erase(free.begin());
    } else {
      int& next = nextSlot[{server.item, names.handlerClass}];
      slot = std::max(next, 1);
      next = slot + 1;
    }
    std::vector<std::string> block = blockLines(names.handlerClass, slot, names.serverName, lines->lines);
    // Blocks for file items are appended to that item's edit lines, and blocks for added items
    // become plug-ins of the new item. A server naming neither kind of item is dropped.
    if (auto index = indexOf.find(server.item); index != indexOf.end()) {
      auto& blocks = edit.itemBlocks[index->second];
      blocks.insert(blocks.end(), block.begin(), block.end());
    } else if (auto item = added.find(server.item); item != added.end()) {
      item->second.plugins.push_back({names.handlerClass, slot, names.serverName, lines->lines});
    }
  }
  // Added items are emitted in the saved description's item order.
  for (const ItemDescription& item : saved.items) {
    if (auto found = added.find(item.name); found != added.end()) {
      for (std::string& line : lightwave::itemLines(found->second)) edit.addedItems.push_back(std::move(line));
    }
  }
  return lightwave::formatScene(scene, edit);
}

}  // namespace

// The comparison ignores case, so "a.LWS" counts as a LightWave scene.
bool isLightWaveScene(const std::filesystem::path& file) { return lowerCase(file.extension().string()) == ".lws"; }

// Other files are read as scene description files. Their items are re-keyed only with --frames,
// over the scene range widened by the requested one. Example: a scene of 0 to 100 with frames 50
// to 200 is keyed from 0 to 200. Module settings warnings are appended in both cases.
SceneSource readSceneSource(const std::filesystem::path& file, std::optional<FrameSpan> frames) {
  SceneSource source;
  if (isLightWaveScene(file)) {
    source = readLightWave(file, frames);
  } else {
    source.description = readSceneFile(file);
    if (frames) {
      // LightWave envelopes of a converted scene, keyed at the frames asked for too.
      SceneDescription& d = source.description;
      for (ItemDescription& item : d.items) {
        keyLightWaveMotion(item, std::min(d.firstFrame, frames->first), std::max(d.lastFrame, frames->last), d.framesPerSecond);
      }
    }
  }
  for (std::string& warning : moduleSettingsWarnings(source.description)) source.warnings.push_back(std::move(warning));
  return source;
}

// Keeps the scene's file name in folder with the extension replaced. Example: a source "run.LWS"
// is saved as "run.lws"; any other source becomes "run.json".
std::filesystem::path savedScenePath(const std::filesystem::path& folder, const std::filesystem::path& scene) {
  return folder / scene.filename().replace_extension(isLightWaveScene(scene) ? ".lws" : ".json");
}

// Without a LightWave origin, or when path is not .lws, the description is written as a scene
// file. Otherwise the host's items are renumbered to file ids while describe runs. Its own ids are
// restored even if describe throws, and then the edited file text is written.
void saveScene(const std::filesystem::path& path, const SceneSource& source, simhost::Host& host,
               const std::function<SceneDescription()>& describe) {
  if (!source.lightwave || !isLightWaveScene(path)) {
    writeSceneFile(path, describe());
    return;
  }
  const LightWaveOrigin& origin = *source.lightwave;
  // The ids the saved file gives each item the host holds: the file's own,
  // or new ones after them for items the host added.
  std::map<std::string, std::uint32_t> fileIds;
  // File ids of the file's items by description name; bones are skipped.
  for (std::size_t i = 0; i < origin.names.size(); ++i) {
    if (!origin.names[i].empty()) fileIds[origin.names[i]] = origin.scene.items[i].id;
  }
  IdAllocator allocate(origin.scene);
  std::vector<simhost::IdPair> toFile;
  std::vector<simhost::IdPair> back;
  const std::map<const simhost::Item*, std::string> names = uniqueItemNames(host);
  // In the host's order, so that new items of a file without gaps get the host's ids.
  for (const simhost::Item* item : host.scene().allItems()) {
    const std::string& name = names.at(item);
    const LWItemID hostId = host.id(*item);
    auto known = fileIds.find(name);
    const std::uint32_t fileId =
        known != fileIds.end() ? known->second
                               : (fileIds[name] = allocate.next(item->type == LWI_LIGHT    ? ItemType::Light
                                                                : item->type == LWI_CAMERA ? ItemType::Camera
                                                                : item->type == LWI_BONE   ? ItemType::Bone
                                                                                           : ItemType::Null));
    // Only items whose file id differs from their host id are renumbered. Each pair in back
    // reverses the matching pair in toFile.
    if (fileId != itemIdValue(hostId)) {
      toFile.push_back({hostId, itemIdFromValue(fileId)});
      back.push_back({itemIdFromValue(fileId), hostId});
    }
  }
  // The module writes the items it names by the ids it knows; for the save
  // it hears of the file's ids, and of its own again right after.
  host.sendChangeId(toFile);
  SceneDescription saved;
  try {
    saved = describe();
  } catch (...) {
    host.sendChangeId(back);
    throw;
  }
  host.sendChangeId(back);
  // Written after the host's ids are restored, so a write failure leaves the host with its own
  // ids.
  writeText(path, lightWaveSceneText(origin, saved, fileIds));
}

// An empty channel gives a constant 0, and a single key gives a constant of its value times unit.
// Otherwise there is one key per channel key, at time frame / framesPerSecond; at 24 fps, frame 48
// becomes time 2.
lightwave::Envelope envelopeOf(const VectorChannel& channel, std::size_t axis, double framesPerSecond, double unit) {
  const auto& keys = channel.keys;
  lightwave::Envelope envelope;
  if (keys.empty()) return lightwave::Envelope::constant(0.0);
  if (keys.size() == 1) return lightwave::Envelope::constant(keys.front().value[axis] * unit);
  const std::size_t n = keys.size();
  const auto value = [&](std::size_t i) { return keys[i].value[axis] * unit; };
  // Slope per frame at each key, as the smooth curve has it: the mean of the
  // neighbouring spans' slopes, or the one span's slope at an end key.
  std::vector<double> slopes(n);
  // Example: keys at frames 0, 10 and 20 with values 0, 10 and 30 give slopes of 1, then (1 + 2) /
  // 2 = 1.5, then 2.
  for (std::size_t i = 0; i < n; ++i) {
    const double before = i > 0 ? (value(i) - value(i - 1)) / (keys[i].frame - keys[i - 1].frame) : 0.0;
    const double after = i + 1 < n ? (value(i + 1) - value(i)) / (keys[i + 1].frame - keys[i].frame) : 0.0;
    slopes[i] = i == 0 ? after : i + 1 == n ? before : 0.5 * (before + after);
  }
  for (std::size_t i = 0; i < n; ++i) {
    lightwave::Key key;
    key.value = value(i);
    key.time = keys[i].frame / framesPerSecond;
    switch (channel.interpolation) {
      case Interpolation::Linear: key.shape = lightwave::Shape::Linear; break;
      case Interpolation::Step: key.shape = lightwave::Shape::Stepped; break;
      case Interpolation::Smooth: {
        // Hermite tangents are scaled by span / (span before + span after)
        // where both spans exist; these undo that scaling.
        key.shape = lightwave::Shape::Hermite;
        // outer runs from the previous key to the next, or from this key to its one neighbour at
        // an end. An end tangent that faces no span is zero. Example: the middle key of frames 0,
        // 10 and 20 with slope 1.5 gets p[3] = p[4] = 1.5 × 20 = 30.
        const double outer = (i + 1 < n ? keys[i + 1].frame : keys[i].frame) - (i > 0 ? keys[i - 1].frame : keys[i].frame);
        const double incoming = i + 1 < n ? outer : keys[i].frame - keys[i - 1].frame;
        const double outgoing = i > 0 ? outer : keys[i + 1].frame - keys[i].frame;
        key.p[3] = slopes[i] * (i > 0 ? incoming : 0.0);
        key.p[4] = slopes[i] * (i + 1 < n ? outgoing : 0.0);
        break;
      }
    }
    envelope.keys.push_back(key);
  }
  return envelope;
}

// The render and preview ranges both take the description's range. Items keep any id they have.
// All given ids are noted before new ones are drawn, so each new id follows every given id of its
// group.
ComposedScene composeLightWaveScene(const SceneDescription& scene, const std::vector<ObjectMesh>& meshes,
                                    const std::filesystem::path& sceneFile) {
  const std::filesystem::path folder = std::filesystem::absolute(sceneFile).parent_path();
  lightwave::Scene out;
  out.firstFrame = scene.firstFrame;
  out.lastFrame = scene.lastFrame;
  out.previewFirstFrame = scene.firstFrame;
  out.previewLastFrame = scene.lastFrame;
  out.framesPerSecond = scene.framesPerSecond;

  // An empty scene gives an allocator with nothing noted.
  lightwave::Scene none;
  IdAllocator allocate(none);
  std::map<std::string, std::uint32_t> ids;
  for (const ItemDescription& item : scene.items) {
    if (item.id) allocate.note(*item.id);
  }
  for (const ItemDescription& item : scene.items) ids[item.name] = item.id ? *item.id : allocate.next(item.type);

  // Each mesh item's name gets a file stem from uniqueFileStems. An item with a mesh becomes an
  // Object whose LWO file sits at Objects/STEM.lwo under the scene's folder.
  std::vector<std::string> meshItems;
  for (const ObjectMesh& mesh : meshes) meshItems.push_back(mesh.item);
  const std::vector<std::string> stems = uniqueFileStems(meshItems, {});
  ComposedScene composed;
  bool light = false;
  bool camera = false;
  for (const ItemDescription& described : scene.items) {
    if (described.type == ItemType::Bone) continue;
    lightwave::Item item = lightWaveItem(described, ids.at(described.name), scene.framesPerSecond, ids);
    light |= item.kind == lightwave::ItemKind::Light;
    camera |= item.kind == lightwave::ItemKind::Camera;
    // The first mesh with the item's name is used, and it turns the item into an Object even if
    // lightWaveItem made it a Null.
    const auto mesh = std::find(meshItems.begin(), meshItems.end(), described.name);
    if (mesh != meshItems.end()) {
      const std::size_t m = static_cast<std::size_t>(mesh - meshItems.begin());
      item.kind = lightwave::ItemKind::Object;
      item.objectFile = "Objects/" + stems[m] + ".lwo";
      lightwave::Object object;
      lightwave::Layer& layer = object.layers.emplace_back();
      layer.pivot = described.pivot;
      layer.points.assign(meshes[m].mesh.points.begin(), meshes[m].mesh.points.end());
      layer.faceIndices = meshes[m].mesh.faceIndices;
      layer.faceStarts = meshes[m].mesh.faceStarts;
      for (const WeightValues& values : meshes[m].weightMaps) {
        lightwave::WeightMap& map = layer.weightMaps.emplace_back();
        map.name = values.name;
        // Only nonzero weights are stored, as a point index and a float. Example: values {0, 0.5}
        // give the single entry (1, 0.5).
        for (std::size_t p = 0; p < values.values.size(); ++p) {
          if (values.values[p] != 0.0) map.entries.emplace_back(static_cast<std::uint32_t>(p), static_cast<float>(values.values[p]));
        }
      }
      const std::filesystem::path objectFile = folder / item.objectFile;
      try {
        composed.objects.emplace_back(objectFile, lightwave::formatObject(object, objectFile.string()));
      } catch (const lightwave::FileError& e) {
        throw SceneError(e.what());
      }
    }
    // Within this item, slots are numbered from 1 per handler class, in the order of the servers.
    std::map<std::string, int> slots;
    for (const ServerDescription& server : scene.servers) {
      const auto* lines = std::get_if<SettingsLines>(&server.configuration);
      if (server.item != described.name || lines == nullptr) continue;
      const ServerNames& names = serverNames(server.kind);
      static_cast<void>(blockLines(names.handlerClass, 1, names.serverName, lines->lines));  // refuses an inner EndPlugin
      item.plugins.push_back({names.handlerClass, ++slots[names.handlerClass], names.serverName, lines->lines});
    }
    out.items.push_back(std::move(item));
  }
  // LightWave shows a scene through a camera and lights it: the defaults of a new scene.
  if (!light) {
    // A distant light at position (-2, 2, -2), with rotation channels 3 and 4 set to pi/4 and 35
    // degrees, in radians.
    lightwave::Item item;
    item.kind = lightwave::ItemKind::Light;
    item.id = allocate.next(ItemType::Light);
    item.name = "Light";
    item.channels[0] = lightwave::Envelope::constant(-2);
    item.channels[1] = lightwave::Envelope::constant(2);
    item.channels[2] = lightwave::Envelope::constant(-2);
    item.channels[3] = lightwave::Envelope::constant(std::numbers::pi / 4);
    item.channels[4] = lightwave::Envelope::constant(35.0 / kDegrees);
    item.plugins.push_back({"LightHandler", 1, "DistantLight", {}});
    out.items.push_back(std::move(item));
  }
  if (!camera) {
    // A perspective camera at position (0, 1, -5), with an id after every id already allocated.
    lightwave::Item item;
    item.kind = lightwave::ItemKind::Camera;
    item.id = allocate.next(ItemType::Camera);
    item.name = "Camera";
    item.channels[1] = lightwave::Envelope::constant(1);
    item.channels[2] = lightwave::Envelope::constant(-5);
    item.plugins.push_back({"CameraHandler", 1, "Perspective", {}});
    out.items.push_back(std::move(item));
  }
  // The object files are not written here; they are returned with the text for the caller to
  // write.
  composed.text = lightwave::composeScene(out);
  return composed;
}

}  // namespace flexhost
