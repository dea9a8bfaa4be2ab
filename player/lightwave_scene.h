#pragma once
// LightWave scene files (.lws) as flexhost scenes. A scene read from LWS keeps
// its file beside the description, so that a save gives the file back with
// only the module's plug-in blocks (and items the host added) changed.
// Channels become keys at every frame that can be played: exact there, for
// every key shape and behaviour.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/scene_description.h"
#include "player/scene_host.h"
#include "scene/scene_meshes.h"
#include "scene/lightwave/scene.h"
#include "simhost/host.h"

namespace flexhost {

struct LightWaveOrigin {
  lightwave::Scene scene;
  std::vector<std::string> names;  // per item of the file, its name in the description ("" when left out)
  SceneDescription read;           // the description as read, to tell which motions a panel changed
};

struct SceneSource {
  SceneDescription description;
  std::shared_ptr<const LightWaveOrigin> lightwave;  // set when read from a LightWave scene
  std::vector<std::string> warnings;                 // what the file holds that cannot be played
};

bool isLightWaveScene(const std::filesystem::path& file);

// A JSON or LightWave scene. LightWave channels are keyed at every frame of
// the scene's render and preview ranges and of `frames`. Throws SceneError.
SceneSource readSceneSource(const std::filesystem::path& file, std::optional<FrameSpan> frames = std::nullopt);

// Where a command saves the scene it played in `folder`: the scene's file
// name, as JSON or as LWS like the scene it read.
std::filesystem::path savedScenePath(const std::filesystem::path& folder, const std::filesystem::path& scene);

// Saves the description `describe` gives (through the module's save, which it
// calls) in the form of `path`. A LightWave scene read from LWS keeps every
// line but the module's blocks, the motions of items whose motion changed
// and the items the host added; the module then writes items by the ids the
// file gives them.
void saveScene(const std::filesystem::path& path, const SceneSource& source, simhost::Host& host,
               const std::function<SceneDescription()>& describe);

// A new LightWave scene for a description: `meshes` written as LWO2 files in
// `objectsFolder` (named as the scene refers to them, relative to the scene's
// folder), the module's blocks from the servers' settings lines.
struct ComposedScene {
  std::string text;
  std::vector<std::pair<std::filesystem::path, std::vector<std::uint8_t>>> objects;  // file, LWO2 bytes
};
ComposedScene composeLightWaveScene(const SceneDescription& scene, const std::vector<ObjectMesh>& meshes,
                                    const std::filesystem::path& sceneFile);

// A channel as LightWave keys: exactly the same curve (linear, stepped, or
// Hermite keys whose tangents give the smooth curve), held outside its keys.
lightwave::Envelope envelopeOf(const VectorChannel& channel, std::size_t axis, double framesPerSecond, double unit);

}  // namespace flexhost
