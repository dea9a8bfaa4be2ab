/*
 * Fills the constant tables that the host reads through _mod_descrip. There are two tag lists, one
 * per feature, each pairing the feature's server name with four tag codes and ending in a null
 * name. The server table then gives each feature a handler record and an interface record that
 * share that feature's tag list, and it ends in an all-null record. Startup clears what was learnt
 * of the host generation and returns the token 4; shutdown ignores its token.
 */
#include "host/module_descriptor.h"

#include <cstdint>

#include "host/host_generation.h"
#include "host/server_info.h"

// Plain data, complete before the host can read it: constant-initialised.
constinit const ServerTagInfo kDeformerTags[5] = {
    {kDeformerInfo.serverName, 0x409},
    {kDeformerInfo.serverName, 0x411},
    {kDeformerInfo.serverName, 0x10000},
    {kDeformerInfo.serverName, 0x40000},
    {nullptr, 0},
};

// These are the same four tag codes as the deformer's list, with the spline object's server name
// in each.
constinit const ServerTagInfo kSplineObjectTags[5] = {
    {kSplineObjectInfo.serverName, 0x409},
    {kSplineObjectInfo.serverName, 0x411},
    {kSplineObjectInfo.serverName, 0x10000},
    {kSplineObjectInfo.serverName, 0x40000},
    {nullptr, 0},
};

// The deformer's servers come first.
constinit const ServerRecord kServerTable[5] = {
    {
        .className = kDeformerInfo.handlerClass,
        .name = kDeformerInfo.serverName,
        .activate = kDeformerInfo.handlerActivate,
        .tagInfo = kDeformerTags,
    },
    {
        .className = kDeformerInfo.interfaceClass,
        .name = kDeformerInfo.serverName,
        .activate = kDeformerInfo.interfaceActivate,
        .tagInfo = kDeformerTags,
    },
    {
        .className = kSplineObjectInfo.handlerClass,
        .name = kSplineObjectInfo.serverName,
        .activate = kSplineObjectInfo.handlerActivate,
        .tagInfo = kSplineObjectTags,
    },
    {
        .className = kSplineObjectInfo.interfaceClass,
        .name = kSplineObjectInfo.serverName,
        .activate = kSplineObjectInfo.interfaceActivate,
        .tagInfo = kSplineObjectTags,
    },
    {.className = nullptr, .name = nullptr, .activate = nullptr, .tagInfo = nullptr},
};

// A new load may be in another host: what was learnt of the last one goes.
void* moduleStartup() {
  forgetHostGeneration();
  // The token is only a number passed through a pointer type. It is never dereferenced here, and
  // moduleShutdown ignores it.
  return reinterpret_cast<void*>(std::uintptr_t{4});
}

void moduleShutdown(void* /*token*/) {}

extern "C" {
// Inside extern "C", the descriptor keeps the unmangled name _mod_descrip, which is the name the
// header declares with default visibility.
constinit ModuleDescriptor _mod_descrip = {
    .sysSync = MOD_SYSSYNC,
    .sysVersion = MOD_SYSVER,
    .sysMachine = MOD_MACHINE,
    .startup = moduleStartup,
    .shutdown = moduleShutdown,
    .serverDefs = kServerTable,
};
}
