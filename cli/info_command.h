#pragma once
// `flexhost info`: what the module file declares (descriptor, servers,
// classes, versions) and which servers this host can use; given an MDD point
// cache instead, its frames, points, times and bounds.

#include <ostream>

#include "cli/command_line.h"

namespace flexhost {

int showModuleInfo(const InfoOptions& options, std::ostream& out, std::ostream& err);

}  // namespace flexhost
