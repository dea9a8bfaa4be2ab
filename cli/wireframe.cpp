#include "cli/wireframe.h"

#include <algorithm>
#include <cstdint>

namespace flexhost {

std::vector<LineSegment> meshWireframe(const Mesh& mesh, Color color) {
  // Edges as (lower index, higher index) packed in one number, so sorting
  // removes the second copy of every edge two faces share.
  std::vector<std::uint64_t> edges;
  edges.reserve(mesh.faceIndices.size());
  for (std::size_t f = 0; f < mesh.faceCount(); ++f) {
    const std::uint32_t begin = mesh.faceStarts[f];
    const std::uint32_t end = mesh.faceStarts[f + 1];
    for (std::uint32_t i = begin; i < end; ++i) {
      const std::uint32_t a = mesh.faceIndices[i];
      const std::uint32_t b = mesh.faceIndices[i + 1 < end ? i + 1 : begin];
      if (a == b) continue;
      edges.push_back(static_cast<std::uint64_t>(std::min(a, b)) << 32 | std::max(a, b));
    }
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  std::vector<LineSegment> lines;
  lines.reserve(edges.size());
  for (const std::uint64_t edge : edges) {
    lines.push_back({mesh.points[edge >> 32], mesh.points[edge & 0xffffffffu], color});
  }
  return lines;
}

}  // namespace flexhost
