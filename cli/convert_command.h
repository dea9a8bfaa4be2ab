#pragma once
// `flexhost convert IN OUT`: a JSON scene to a LightWave scene (its meshes as
// LWO2 files in Objects/ beside it, the module's blocks as the module saves
// them after the scene is set up), or a LightWave scene to a JSON scene
// (channels keyed at every frame, meshes referring to the LWO files).

#include <ostream>

#include "cli/command_line.h"

namespace flexhost {

int runConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err);

}  // namespace flexhost
