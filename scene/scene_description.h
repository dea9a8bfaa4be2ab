#pragma once
// What a scene file describes, as plain values: items, their meshes and
// weight maps, the servers applied to them and the frames to play. Items
// refer to each other by name; the reader has checked every such name.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "scene/keyed_channel.h"
#include "scene/lightwave/envelope.h"
#include "scene/vec3.h"

namespace flexhost {

// A problem with the scene or one of its files, as one line that names the
// file and what is wrong.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ItemType { Object, Null, Light, Camera, Bone };

enum class Axis { X, Y, Z };

// Mesh read from a Wavefront OBJ file (absolute, lexically normal path).
struct ObjFile {
  std::filesystem::path path;
  bool operator==(const ObjFile&) const = default;
};

// Open tube along an axis, starting at the origin: `rings` circles of
// `segments` points each, joined by quads.
struct TubeShape {
  double length = 1.0;
  double radius = 0.1;
  int rings = 16;
  int segments = 12;
  Axis axis = Axis::Z;
  bool operator==(const TubeShape&) const = default;
};

// One layer of a LightWave object file (absolute, lexically normal path),
// counted from 1 as scene files count them. Its weight maps come with it.
struct LwoFile {
  std::filesystem::path path;
  int layer = 1;
  bool operator==(const LwoFile&) const = default;
};

using MeshSource = std::variant<ObjFile, TubeShape, LwoFile>;

// Weights that change linearly with a point's coordinate along an axis, from
// `fromWeight` at `from` to `toWeight` at `to`, held beyond both ends.
struct WeightRamp {
  Axis axis = Axis::Z;
  double from = 0.0;
  double to = 1.0;
  double fromWeight = 0.0;
  double toWeight = 1.0;
  bool operator==(const WeightRamp&) const = default;
};

struct WeightMapDescription {
  std::string name;
  std::variant<std::vector<double>, WeightRamp> source;  // one value per point, or a ramp
  bool operator==(const WeightMapDescription&) const = default;
};

struct ItemDescription {
  std::string name;
  ItemType type = ItemType::Null;
  std::optional<std::uint32_t> id;  // host identifier that raw settings lines refer to
  std::string parent;               // empty at the top of the hierarchy
  Vec3 pivot{};
  VectorChannel position = VectorChannel::constant({0.0, 0.0, 0.0});
  VectorChannel rotation = VectorChannel::constant({0.0, 0.0, 0.0});  // heading, pitch, bank in degrees
  VectorChannel scale = VectorChannel::constant({1.0, 1.0, 1.0});
  std::optional<MeshSource> mesh;  // objects only
  std::vector<WeightMapDescription> weightMaps;
  // LightWave's own channels, as a LightWave scene holds them: position x y z,
  // heading pitch bank (radians), scale x y z, each with its keys' shapes and
  // its pre and post behaviours. When present they are the item's motion at
  // every time; position, rotation and scale above hold it keyed at every
  // frame played (keyLightWaveMotion).
  std::optional<std::array<lightwave::Envelope, 9>> envelopes;
  bool operator==(const ItemDescription&) const = default;
};

// Plugin: a server of any other module, given by class and name.
enum class ServerKind { Bendrail, Flexwarp, Plugin };

// The module's own settings lines, handed to its load as they are.
struct SettingsLines {
  std::vector<std::string> lines;
  bool operator==(const SettingsLines&) const = default;
};

// A server of another plug-in module: its class, its name and its lines.
struct PluginSettings {
  std::string handlerClass;
  std::string serverName;
  std::vector<std::string> lines;
  bool operator==(const PluginSettings&) const = default;
};

struct FixLengthOptions {
  bool enabled = false;
  ScalarChannel offset = ScalarChannel::constant(0.0);
  ScalarChannel scale = ScalarChannel::constant(1.0);
  bool operator==(const FixLengthOptions&) const = default;
};

struct BendrailOptions {
  std::vector<std::string> anchors;  // anchor items in spline order
  int displayQuality = 32;
  int transformQuality = 32;
  bool active = true;
  std::string weightMap;
  FixLengthOptions fixLength;
  std::optional<double> restFrame;  // absent: the first frame of the scene
  bool operator==(const BendrailOptions&) const = default;
};

struct FlexwarpOptions {
  std::vector<std::string> splines;  // items carrying a Bendrail, in link order
  bool active = true;
  bool beforeBones = false;
  bool operator==(const FlexwarpOptions&) const = default;
};

struct ServerDescription {
  ServerKind kind = ServerKind::Bendrail;
  std::string item;
  // Raw lines, or the options that match `kind` (PluginSettings for a Plugin).
  std::variant<SettingsLines, BendrailOptions, FlexwarpOptions, PluginSettings> configuration;
  // The line of a LightWave scene whose plug-in block applies it (from 1), for
  // messages; 0 for a JSON scene. Not part of what the server is.
  int line = 0;
  bool operator==(const ServerDescription& other) const {
    return kind == other.kind && item == other.item && configuration == other.configuration;
  }
};

struct SceneDescription {
  std::filesystem::path file;  // where the scene was read from
  int firstFrame = 0;
  int lastFrame = 0;
  double framesPerSecond = 30.0;
  std::vector<ItemDescription> items;
  std::vector<ServerDescription> servers;

  // The item of that name, or null.
  const ItemDescription* findItem(const std::string& name) const;

  bool operator==(const SceneDescription&) const = default;
};

// Sets position, rotation (degrees) and scale from the item's envelopes: a
// constant where none of a group's three envelopes has more than one key,
// else linear keys at every frame from `first` to `last`, where the values
// are exactly the envelopes'.
void keyLightWaveMotion(ItemDescription& item, int first, int last, double framesPerSecond);

const char* itemTypeName(ItemType type);
const char* axisName(Axis axis);
const char* serverUserName(ServerKind kind);

}  // namespace flexhost
