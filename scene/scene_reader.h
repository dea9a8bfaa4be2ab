#pragma once
// Reads a scene file (JSON) into a SceneDescription. Every problem is a
// SceneError whose message is one line naming the file and the problem.

#include <filesystem>
#include <string>

#include "scene/scene_description.h"

namespace flexhost {

SceneDescription readSceneFile(const std::filesystem::path& file);

// The same from text already in memory; `file` names it in messages and
// relative mesh paths are taken from its folder.
SceneDescription readSceneText(const std::string& text, const std::filesystem::path& file);

}  // namespace flexhost
