#pragma once
// The plain entry points the activations install. Each recovers the instance
// and forwards to its virtual operation through one funnel; nothing else
// happens here and no exception reaches the host.

#include <exception>
#include <type_traits>

#include "host/instance_base.h"
#include "lwsdk/lw_handler.h"
#include "lwsdk/lw_types.h"

// The host global function travels as the handler record's private data.
inline void* privateFromGlobal(GlobalFunc global) { return reinterpret_cast<void*>(global); }
inline GlobalFunc globalFromPrivate(void* data) { return reinterpret_cast<GlobalFunc>(data); }

// What an entry point reports when an operation failed with an exception:
// an error text where the host takes one, else nothing.
const char* failedOperationText();

template <class Server>
struct EntryPoints {
  using Base = InstanceBase<Server>;
  using Access = typename Server::Access;

  // The one funnel: null instances and exceptions end in the fallback.
  template <class Result, class Operation>
  static Result forward(LWInstance instance, Result fallback, Operation operation) noexcept {
    if (instance == nullptr) {
      return fallback;
    }
    try {
      return operation(*static_cast<Base*>(instance));
    } catch (...) {
      return fallback;
    }
  }

  static LWInstance create(void* data, LWItemID item, LWError* error) noexcept;

  static void destroy(LWInstance instance) noexcept {
    forward(instance, 0, [](Base& base) {
      delete &base;
      return 0;
    });
  }
  static LWError copy(LWInstance to, LWInstance from) noexcept {
    return forward(to, LWError{nullptr}, [from](Base& base) {
      return from != nullptr ? base.copy(*static_cast<Base*>(from)) : LWError{nullptr};
    });
  }
  static LWError load(LWInstance instance, const LWLoadState* state) noexcept {
    return forward(instance, failedOperationText(), [state](Base& base) { return base.load(state); });
  }
  static LWError save(LWInstance instance, const LWSaveState* state) noexcept {
    return forward(instance, failedOperationText(), [state](Base& base) { return base.save(state); });
  }
  static const char* descln(LWInstance instance) noexcept {
    return forward(instance, static_cast<const char*>(""), [](Base& base) { return base.descln(); });
  }
  static const LWItemID* useItems(LWInstance instance) noexcept {
    return forward(instance, static_cast<const LWItemID*>(nullptr), [](Base& base) { return base.useItems(); });
  }
  static void changeID(LWInstance instance, const LWItemID* pairs) noexcept {
    forward(instance, 0, [pairs](Base& base) {
      base.changeID(pairs);
      return 0;
    });
  }
  static LWError init(LWInstance instance, int mode) noexcept {
    return forward(instance, failedOperationText(), [mode](Base& base) { return base.init(mode); });
  }
  static void cleanup(LWInstance instance) noexcept {
    forward(instance, 0, [](Base& base) {
      base.cleanup();
      return 0;
    });
  }
  static LWError newTime(LWInstance instance, LWFrame frame, LWTime time) noexcept {
    return forward(instance, failedOperationText(), [frame, time](Base& base) { return base.newTime(frame, time); });
  }
  static void evaluate(LWInstance instance, Access* access) noexcept {
    forward(instance, 0, [access](Base& base) {
      base.evaluate(access);
      return 0;
    });
  }
  static unsigned int flags(LWInstance instance) noexcept {
    return forward(instance, 0u, [](Base& base) { return base.flags(); });
  }
  // The interface's options entry always reports success.
  static LWError options(LWInstance instance) noexcept {
    forward(instance, 0, [](Base& base) {
      base.options();
      return 0;
    });
    return nullptr;
  }
};

extern template struct EntryPoints<CustomObjectServer>;
extern template struct EntryPoints<DisplacementServer>;
