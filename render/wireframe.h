#pragma once
// The edges of a mesh as coloured line segments, each shared edge once.
// The edges depend only on the faces, so a run finds them once and draws
// them at every frame from the frame's points.

#include <cstdint>
#include <vector>

#include "render/line_raster.h"
#include "scene/mesh.h"

namespace flexhost {

struct MeshEdge {
  std::uint32_t a = 0;
  std::uint32_t b = 0;  // a < b
};

// Every edge of every face once, sorted.
std::vector<MeshEdge> meshEdges(const Mesh& mesh);

// Appends one line per edge, between the given points (the mesh's points as
// deformed at some frame; same count as the mesh's).
void appendWireframe(std::vector<LineSegment>& lines, const std::vector<MeshEdge>& edges,
                     const std::vector<Vec3>& points, Color color);

std::vector<LineSegment> meshWireframe(const Mesh& mesh, Color color);

}  // namespace flexhost
