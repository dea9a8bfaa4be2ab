#pragma once
// The module's one export: the descriptor the host reads after loading.

#include "lwsdk/lw_module.h"

extern "C" {
extern __attribute__((visibility("default"))) ModuleDescriptor _mod_descrip;
}

// Startup returns the token 4 and does nothing else; shutdown does nothing.
void* moduleStartup();
void moduleShutdown(void* token);

// The server table (ended by a record of zeros) and the two tag lists (ended
// by a null string), as the descriptor lists them.
extern const ServerRecord kServerTable[5];
extern const ServerTagInfo kSplineObjectTags[5];
extern const ServerTagInfo kDeformerTags[5];
