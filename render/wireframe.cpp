#include "render/wireframe.h"

#include <algorithm>

namespace flexhost {

std::vector<MeshEdge> meshEdges(const Mesh& mesh) {
  // Edges packed as (lower index, higher index) in one number, so sorting
  // brings the two copies of an edge that two faces share together.
  std::vector<std::uint64_t> packed;
  packed.reserve(mesh.faceIndices.size());
  for (std::size_t f = 0; f < mesh.faceCount(); ++f) {
    const std::uint32_t begin = mesh.faceStarts[f];
    const std::uint32_t end = mesh.faceStarts[f + 1];
    for (std::uint32_t i = begin; i < end; ++i) {
      const std::uint32_t a = mesh.faceIndices[i];
      const std::uint32_t b = mesh.faceIndices[i + 1 < end ? i + 1 : begin];
      if (a == b) continue;
      packed.push_back(static_cast<std::uint64_t>(std::min(a, b)) << 32 | std::max(a, b));
    }
  }
  std::sort(packed.begin(), packed.end());
  packed.erase(std::unique(packed.begin(), packed.end()), packed.end());

  std::vector<MeshEdge> edges;
  edges.reserve(packed.size());
  for (const std::uint64_t edge : packed) {
    edges.push_back({static_cast<std::uint32_t>(edge >> 32), static_cast<std::uint32_t>(edge & 0xffffffffu)});
  }
  return edges;
}

void appendWireframe(std::vector<LineSegment>& lines, const std::vector<MeshEdge>& edges,
                     const std::vector<Vec3>& points, Color color) {
  lines.reserve(lines.size() + edges.size());
  for (const MeshEdge& edge : edges) {
    if (edge.b >= points.size()) continue;  // fewer points than the faces name: nothing to join
    lines.push_back({points[edge.a], points[edge.b], color});
  }
}

std::vector<LineSegment> meshWireframe(const Mesh& mesh, Color color) {
  std::vector<LineSegment> lines;
  appendWireframe(lines, meshEdges(mesh), mesh.points, color);
  return lines;
}

}  // namespace flexhost
