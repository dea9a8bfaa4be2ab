#pragma once
// The module's control registry and the static table it is filled from. The
// registry is filled when the library is loaded and emptied when it is
// unloaded, so it is complete before the host can open any panel.

#include "panel/control_registry.h"

// Ended by an entry with code 0.
extern const ControlRegistry::Entry kControlTable[];

ControlRegistry& moduleControlRegistry();
