#pragma once
// The four activations the server table lists: each hands the host the entry
// points of one server for the record version it asks for.

#include "lwsdk/lw_module.h"

// Handler records are filled for version 5 only, interface records for 4 only;
// any other version returns 1 and leaves the record as it was.
int activateDeformerHandler(int version, GlobalFunc global, void* local, void* serverData);
int activateDeformerInterface(int version, GlobalFunc global, void* local, void* serverData);
int activateSplineObjectHandler(int version, GlobalFunc global, void* local, void* serverData);
int activateSplineObjectInterface(int version, GlobalFunc global, void* local, void* serverData);
