/*
 * Turns a service's 7.5 name into the record of the newest name the host answers, using the
 * generation name table. A name the table lacks is asked unchanged.
 */
#include "host/host_globals.h"

#include <cstring>

#include "lwsdk/lw_generations.h"

void* lookUpGlobal(GlobalFunc global, const char* name75) {
  if (global == nullptr || name75 == nullptr) {
    return nullptr;
  }
  const LWGlobalNames* names = lwGlobalNames(name75);
  if (names == nullptr) {
    return global(name75, 0);
  }
  // Newest first; a generation that kept its predecessor's name is asked once.
  const char* asked = nullptr;
  for (int generation = LWGEN_COUNT - 1; generation >= 0; --generation) {
    const char* name = names->byGeneration[generation];
    // A null entry means that generation has no name for the service.
    if (name == nullptr || (asked != nullptr && std::strcmp(name, asked) == 0)) {
      continue;
    }
    asked = name;
    if (void* record = global(name, 0); record != nullptr) {
      return record;
    }
  }
  return nullptr;
}
