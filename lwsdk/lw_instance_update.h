#pragma once
// "Instance Update": tells the host that an instance's data changed so it
// evaluates the instance again. The global lookup returns this function
// itself, not a record: cast the result and call it.

#include "lwsdk/lw_handler.h"

inline constexpr const char* LWINSTUPDATE_GLOBAL = "Instance Update";

// (class of the handler, e.g. "CustomObjHandler"; the changed instance).
using LWInstUpdate = void(const char* className, LWInstance inst);
