/*
 * Defines create, which refuses a second copy of the server on one item and turns every failure
 * into a null instance plus an error text, and instantiates the entry points for both servers.
 */
#include "host/entry_points.h"

#include "host/instance_factory.h"
#include "host/messages.h"
#include "host/one_copy_rule.h"

const char* failedOperationText() {
  return kMessageMemoryError;
}

template <class Server>
LWInstance EntryPoints<Server>::create(void* data, LWItemID item, LWError* error) noexcept {
  const GlobalFunc global = globalFromPrivate(data);
  const auto fail = [error](const char* text) -> LWInstance {
    if (error != nullptr) {
      *error = text;
    }
    return nullptr;
  };
  try {
    if (isServerApplied(global, item, Server::info.handlerClass, Server::info.serverName)) {
      return fail(hostText(kMessageOneCopyOnly));
    }
    Base* instance = newInstance<Server>(global, item);
    return instance != nullptr ? static_cast<LWInstance>(instance) : fail(kMessageMemoryError);
  } catch (...) {
    return fail(kMessageMemoryError);
  }
}

// These match the extern declarations in the header, so other files link to these definitions.
template struct EntryPoints<CustomObjectServer>;
template struct EntryPoints<DisplacementServer>;
