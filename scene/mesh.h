#pragma once
// A polygon mesh as the host hands it to a deformer: points and the faces
// that index them. Faces are kept flat (one index array and an offset per
// face) so that a million-point mesh is three allocations, not a million.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "scene/vec3.h"

namespace flexhost {

struct Mesh {
  std::vector<Vec3> points;
  std::vector<std::uint32_t> faceIndices;  // point indices of all faces, face after face
  std::vector<std::uint32_t> faceStarts{0};  // face f uses faceIndices[faceStarts[f] .. faceStarts[f + 1])

  std::size_t faceCount() const { return faceStarts.size() - 1; }
  void addFace(std::initializer_list<std::uint32_t> indices) {
    faceIndices.insert(faceIndices.end(), indices);
    faceStarts.push_back(static_cast<std::uint32_t>(faceIndices.size()));
  }
  bool operator==(const Mesh&) const = default;
};

}  // namespace flexhost
