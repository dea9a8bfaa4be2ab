#pragma once
// "Instance Update": tells the host that an instance's data changed so it
// evaluates the instance again.

#include "host/lw_handler.h"

inline constexpr const char* LWINSTUPDATE_GLOBAL = "Instance Update";

struct LWInstUpdate {
  // Notice for one instance of a handler class ("CustomObjHandler" ...). Never null.
  void (*notify)(const char* handlerClass, LWInstance inst);
};
