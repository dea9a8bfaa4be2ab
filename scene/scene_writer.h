#pragma once
// Writes a SceneDescription back as a scene file that readSceneFile reads to
// the same description. Mesh file names are written relative to the new
// scene file's folder.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "scene/scene_description.h"

namespace flexhost {

nlohmann::ordered_json sceneToJson(const SceneDescription& scene, const std::filesystem::path& sceneFolder);

// Through a temporary file (AtomicFile); throws std::runtime_error on failure.
void writeSceneFile(const std::filesystem::path& path, const SceneDescription& scene);

}  // namespace flexhost
