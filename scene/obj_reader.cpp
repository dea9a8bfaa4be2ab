/*
 * Reads a Wavefront OBJ file into a Mesh of points and polygon faces, failing with a SceneError
 * that begins with the path. Before parsing it refuses folders, other non-regular files and files
 * over 1 GiB, then opens the file once so a missing or unreadable file reports the system's
 * reason. tinyobjloader parses it without triangulating; its flat coordinate array becomes points,
 * and each shape's faces are appended in order with every corner checked against the point count.
 */
#include "scene/obj_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <tiny_obj_loader.h>

#include "scene/atomic_file.h"
#include "scene/scene_description.h"

namespace flexhost {
namespace {

// The largest OBJ file read: about 20 million points.
constexpr std::uintmax_t kMaxObjFileBytes = std::uintmax_t{1} << 30;

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& problem) {
  throw SceneError(path.string() + ": " + problem);
}

// The loader's messages may span lines; the first one says what went wrong.
std::string firstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

}  // namespace

Mesh readObjFile(const std::filesystem::path& path) {
  std::error_code ec;
  // These checks take error codes, so a path that cannot be queried is not rejected here but by
  // the open below.
  if (std::filesystem::is_directory(path, ec)) fail(path, "cannot read: is a folder, not a file");
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
    fail(path, "cannot read: not a regular file");
  }
  // When the size cannot be read, ec is set and the limit check is skipped.
  if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > kMaxObjFileBytes) {
    fail(path, "file of " + std::to_string(size) + " bytes is larger than the limit of " +
                   std::to_string(kMaxObjFileBytes >> 20) + " MiB for a mesh");
  }
  // Ask the system first so that a missing file gets its usual reason.
  if (std::FILE* probe = openFile(path, "rb")) {
    std::fclose(probe);
  } else {
    fail(path, std::string("cannot read: ") + std::strerror(errno));
  }

  tinyobj::ObjReaderConfig config;
  config.triangulate = false;
  config.vertex_color = false;
  config.mtl_search_path = path.parent_path().string();
  tinyobj::ObjReader reader;
  if (!reader.ParseFromFile(path.string(), config)) {
    const std::string reason = firstLine(reader.Error());
    fail(path, "invalid OBJ: " + (reason.empty() ? std::string("unreadable") : reason));
  }

  const tinyobj::attrib_t& attrib = reader.GetAttrib();
  Mesh mesh;
  mesh.points.reserve(attrib.vertices.size() / 3);
  // Stepping while i + 2 is in range takes whole triples only, so a trailing partial triple is
  // ignored.
  for (std::size_t i = 0; i + 2 < attrib.vertices.size(); i += 3) {
    mesh.points.push_back({static_cast<double>(attrib.vertices[i]), static_cast<double>(attrib.vertices[i + 1]),
                           static_cast<double>(attrib.vertices[i + 2])});
  }
  if (mesh.points.empty()) fail(path, "the mesh has no points");

  for (const tinyobj::shape_t& shape : reader.GetShapes()) {
    std::size_t next = 0;
    for (const auto corners : shape.mesh.num_face_vertices) {
      for (std::size_t c = 0; c < static_cast<std::size_t>(corners); ++c) {
        const int index = shape.mesh.indices[next + c].vertex_index;
        // The message counts from 1: in a five-point file, index 6 is reported as point 7 of 5.
        if (index < 0 || static_cast<std::size_t>(index) >= mesh.points.size()) {
          fail(path, "face " + std::to_string(mesh.faceCount() + 1) + " refers to point " +
                         std::to_string(index + 1) + ", but there are " + std::to_string(mesh.points.size()) +
                         " points");
        }
        mesh.faceIndices.push_back(static_cast<std::uint32_t>(index));
      }
      mesh.faceStarts.push_back(static_cast<std::uint32_t>(mesh.faceIndices.size()));
      // next advances by each face's corner count so it points at the next face's first index;
      // faces of later shapes keep being appended after earlier ones.
      next += corners;
    }
  }
  return mesh;
}

}  // namespace flexhost
