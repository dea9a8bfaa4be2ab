#pragma once
// Global services looked up across the host's generations. The module's code
// names each service by the name the 7.5 host gives it; the lookup asks for
// the newest name of that service first and falls back to older ones, since
// later hosts renamed most services with a higher number and may or may not
// still answer the old names. Every newer record the module may receive this
// way begins with the members it reads, at the offsets it reads them.

#include "lwsdk/lw_types.h"

// The service's record, or null when the host answers none of its names (or
// global is null). A name outside the host's table is asked as it is.
void* lookUpGlobal(GlobalFunc global, const char* name75);

template <typename Record>
const Record* lookUpRecord(GlobalFunc global, const char* name75) {
  return static_cast<const Record*>(lookUpGlobal(global, name75));
}
