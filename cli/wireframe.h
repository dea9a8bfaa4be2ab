#pragma once
// The edges of a mesh as coloured line segments, each shared edge once.

#include <vector>

#include "cli/line_raster.h"
#include "cli/mesh.h"

namespace flexhost {

std::vector<LineSegment> meshWireframe(const Mesh& mesh, Color color);

}  // namespace flexhost
