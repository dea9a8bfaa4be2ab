#pragma once
// The names of each feature, read by every part of the module. Nothing
// writes them at run time.

#include "host/activation.h"
#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_displacement.h"

struct ServerInfo {
  const char* serverName;          // registered name; one-copy check, directory prefix
  const char* userName;            // what the user reads: descriptions, titles
  double settingsVersion;          // written as the "version" settings line, never read
  const char* handlerClass;        // host class of the handler server
  ActivateFunc handlerActivate;    // its activation
  const char* interfaceClass;      // host class of the interface server
  ActivateFunc interfaceActivate;  // its activation
};

inline constexpr ServerInfo kSplineObjectInfo = {
    .serverName = "Tavik_Bendrail",
    .userName = "Bendrail",
    .settingsVersion = 0.1,
    .handlerClass = LWCUSTOMOBJ_HCLASS,
    .handlerActivate = activateSplineObjectHandler,
    .interfaceClass = LWCUSTOMOBJ_ICLASS,
    .interfaceActivate = activateSplineObjectInterface,
};

inline constexpr ServerInfo kDeformerInfo = {
    .serverName = "Tavik_Flexwarp",
    .userName = "Flexwarp",
    .settingsVersion = 0.1,
    .handlerClass = LWDISPLACEMENT_HCLASS,
    .handlerActivate = activateDeformerHandler,
    .interfaceClass = LWDISPLACEMENT_ICLASS,
    .interfaceActivate = activateDeformerInterface,
};
