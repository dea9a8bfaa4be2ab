#pragma once
// The four activations the server table lists: each hands the host the entry
// points of one server for the record version it asks for.

#include "lwsdk/lw_module.h"

// Custom-object handler records are filled for versions 5 to 8, displacement
// handler records for 5 and 6, interface records for 4 (on hosts before 2020)
// and 5; any other version returns 1 and leaves the record as it was. Every
// call tells the module more about the host's generation.
int activateDeformerHandler(int version, GlobalFunc global, void* local, void* serverData);
int activateDeformerInterface(int version, GlobalFunc global, void* local, void* serverData);
int activateSplineObjectHandler(int version, GlobalFunc global, void* local, void* serverData);
int activateSplineObjectInterface(int version, GlobalFunc global, void* local, void* serverData);
