#pragma once
// `flexhost run`: plays a scene through the module and writes, for every
// frame, the deformed meshes (OBJ) and a picture of the four views (PNG), the
// whole run as an animated preview (preview.gif), then the scene again with
// every instance's settings as the module wrote them.

#include <ostream>

#include "cli/command_line.h"
#include "player/exit_status.h"

namespace flexhost {

// Messages go to `err` as single lines; the summary to `out`.
int runScene(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace flexhost
