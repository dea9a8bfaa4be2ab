#pragma once
// Wavefront OBJ input: points and polygon faces (normals, texture
// coordinates, materials and groups are not needed by a deformer).

#include <filesystem>

#include "scene/mesh.h"

namespace flexhost {

// Throws SceneError "PATH: problem" when the file cannot be read, does not
// parse, has a face that names a missing point, or has no points.
Mesh readObjFile(const std::filesystem::path& path);

}  // namespace flexhost
