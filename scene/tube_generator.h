#pragma once
// The built-in test mesh: an open tube along an axis.

#include "scene/mesh.h"
#include "scene/scene_description.h"

namespace flexhost {

// Ring r (from 0) lies at r * length / (rings - 1) along the axis; point s of
// a ring at angle 2 pi s / segments. Point index = r * segments + s. Quads
// face outwards, counter-clockwise seen from outside.
Mesh generateTube(const TubeShape& tube);

}  // namespace flexhost
