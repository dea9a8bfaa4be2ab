#pragma once
// Reading JSON input files (scenes, panel scripts): the whole file, parsed
// strictly, every problem one SceneError line that names the file.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace flexhost {

// The largest JSON scene read, the limit of a LightWave scene.
inline constexpr std::size_t kMaxJsonSceneBytes = std::size_t{256} << 20;

// Throws SceneError for a folder, a device, a file past the limit or one that cannot be read.
std::string readWholeFile(const std::filesystem::path& file);

// Parses text that came from `fileName`. A syntax error reads
// "FILE:LINE:COLUMN: invalid JSON: ..."; a key given twice in one object is
// refused, since the parser would silently keep only the last value.
nlohmann::json parseJsonDocument(const std::string& text, const std::string& fileName);

}  // namespace flexhost
