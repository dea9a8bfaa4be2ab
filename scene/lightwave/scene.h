#pragma once
// A LightWave scene (LWSC versions 3 to 5, version 2 best effort) as flexhost
// plays it: frame range, items with ids, parents, pivots and motion channels,
// and every plug-in block. Every line of the file is kept, so that a save can
// give back the file with only chosen plug-in blocks replaced.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "scene/lightwave/envelope.h"
#include "scene/lightwave/object.h"

namespace lightwave {

enum class ItemKind { Object, Null, Light, Camera, Bone };

// Top nibble of an item id: what kind of item the rest counts.
inline constexpr std::uint32_t kObjectIds = 0x10000000;
inline constexpr std::uint32_t kLightIds = 0x20000000;
inline constexpr std::uint32_t kCameraIds = 0x30000000;
inline constexpr std::uint32_t kBoneIds = 0x40000000;

// What a scene may hold; more is refused before it is stored (a line costs its
// text and 32 bytes, an item about a kilobyte).
inline constexpr std::size_t kMaxSceneLines = 8'000'000;
inline constexpr std::size_t kMaxSceneItems = 200'000;

// Plugin CLASS INDEX SERVER ... EndPlugin
struct PluginBlock {
  std::string handlerClass;
  int index = 1;                   // 1-based slot among the item's servers of that class
  std::string server;
  std::vector<std::string> lines;  // everything between the Plugin line and EndPlugin, verbatim
  std::size_t line = 0;            // the Plugin line, 0-based in Scene::lines
  std::size_t endLine = 0;         // its EndPlugin line, or its last line when the reader closed it
  bool closedByReader = false;     // the file has no EndPlugin for it; the reader ended it before the next item or block
};

// Motion channels in file order: position x y z, heading pitch bank
// (radians), scale x y z. Cameras have no scale channels.
inline constexpr std::size_t kChannels = 9;

struct Item {
  ItemKind kind = ItemKind::Null;
  std::uint32_t id = 0;       // as written on its creation line, else derived from its ordinal
  std::string name;           // null, light, camera or bone name; for objects the file name without extension
  int layer = 1;              // objects: layer of the object file, counted from 1
  std::string objectFile;     // objects: as written in the scene
  std::optional<std::uint32_t> parent;  // id of the parent item
  Vector pivot{};
  bool pivotGiven = false;    // PivotPosition was written; else an object's pivot is its layer's
  Vector pivotRotation{};
  std::array<Envelope, kChannels> channels{Envelope::constant(0), Envelope::constant(0), Envelope::constant(0),
                                           Envelope::constant(0), Envelope::constant(0), Envelope::constant(0),
                                           Envelope::constant(1), Envelope::constant(1), Envelope::constant(1)};
  std::vector<PluginBlock> plugins;
  std::size_t line = 0;        // creation line, 0-based
  std::size_t endLine = 0;     // one past the last line the item owns (the next item's creation line)
  std::size_t insertLine = 0;  // where a new plug-in block of this item goes: after its motion, parent, pivot and plug-in lines
  std::size_t motionLine = 0;  // its ObjectMotion (LightMotion...) line, and one past its last channel's block;
  std::size_t motionEnd = 0;   // both 0 when the item has no motion
};

struct Scene {
  int version = 5;
  int firstFrame = 0;
  int lastFrame = 60;
  int frameStep = 1;
  int previewFirstFrame = 0;
  int previewLastFrame = 60;
  double framesPerSecond = 30.0;
  std::vector<Item> items;
  std::vector<PluginBlock> scenePlugins;  // plug-ins before the first item (master handlers)
  std::vector<std::string> lines;         // every line of the file, without its line end
  std::vector<bool> crlf;                 // per line: whether it ended in "\r\n" (kept line by line on a save)
  std::string lineEnd = "\n";             // the first line's end, for lines a save adds
  bool finalLineEnd = true;               // whether the last line ended with a line end
  std::vector<std::string> warnings;      // what was read but cannot be played (targeting, IK, motion plug-ins...),
                                          // and blocks the reader closed by itself

  const Item* findItem(std::uint32_t id) const;
};

// Throws FileError naming `fileName`, the line and the problem.
Scene parseScene(std::string_view text, const std::string& fileName);
Scene readScene(const std::filesystem::path& file);

// The object file a scene names, found as LightWave finds content: relative
// to the content folder if one is given, else to the scene's folder or the
// nearest of its parents where it exists. `disk:path` and absolute paths are
// taken as they are. Throws FileError if no candidate exists.
std::filesystem::path resolveContent(const std::string& written, const std::filesystem::path& sceneFile,
                                     const std::filesystem::path& contentFolder = {});

// What a save changes in a scene that was read.
struct SceneEdit {
  std::set<std::string> servers;  // plug-in blocks of these servers are dropped wherever they stand...
  // ...and these blocks written instead, per item index, each a whole block
  // from its Plugin line to its EndPlugin line. They go where the item's first
  // dropped block stood, or at the item's insertLine.
  std::map<std::size_t, std::vector<std::string>> itemBlocks;
  std::vector<std::string> addedItems;  // lines of new items, written after the last object
  // Motions written instead of an item's motion lines (version 3 and later), per item index.
  std::map<std::size_t, std::vector<std::string>> itemMotions;
};

// The scene's own lines with the edit applied: with an empty edit, the file as read.
std::string formatScene(const Scene& scene, const SceneEdit& edit);

// Lines of a new scene from the model alone (its `lines` are ignored):
// header, frame range, then every item with its motion, parent, pivot and
// plug-in blocks, as LightWave 9.6 writes version 5.
std::string composeScene(const Scene& scene);

// One item's lines as composeScene writes them, ending with an empty line.
std::vector<std::string> itemLines(const Item& item);

// The motion keyword of the item's kind, NumChannels and every channel's envelope.
std::vector<std::string> motionLines(const Item& item);

// "{ Envelope" ... "}" as written after a "Channel N" line.
std::vector<std::string> envelopeLines(const Envelope& envelope);

// A number as LightWave 9 writes it: 17 significant digits, no trailing zeros.
std::string formatNumber(double value);

}  // namespace lightwave
