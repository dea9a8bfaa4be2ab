#pragma once
// Wavefront OBJ output: the mesh's points and faces, nothing else.

#include <filesystem>
#include <string>

#include "scene/mesh.h"

namespace flexhost {

// Writes through a temporary file (AtomicFile); throws std::runtime_error
// "PATH: cannot write: reason" and leaves no partial file.
void writeObjFile(const std::filesystem::path& path, const Mesh& mesh, const std::string& objectName = {});

// The text writeObjFile writes.
std::string objText(const Mesh& mesh, const std::string& objectName = {});

}  // namespace flexhost
