#pragma once
// Handler and interface records: the entry points a server's activation hands
// the host. The host owns the records; activation fills them in.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "lwsdk/lw_io.h"
#include "lwsdk/lw_types.h"

// Versions of the records this host interface describes.
inline constexpr int LWHANDLER_VERSION = 5;
inline constexpr int LWINTERFACE_VERSION = 4;

using LWInstance = void*;        // a server instance, opaque to the host
using LWError = const char*;     // null = success, else a text for the user

// Render modes of LWRenderFuncs::init.
enum LWRenderMode : int {
  LWINIT_PREVIEW = 0,
  LWINIT_RENDER = 1,
};

// Life cycle of an instance.
struct LWInstanceFuncs {
  void* priv;  // private data given back to create (the module puts the host global function here)
  // New instance for the item the server is applied to; null with *error set on refusal. Never null.
  LWInstance (*create)(void* priv, LWItemID item, LWError* error);
  void (*destroy)(LWInstance inst);                         // frees the instance; never null
  LWError (*copy)(LWInstance to, LWInstance from);          // copies settings between instances; never null
  LWError (*load)(LWInstance inst, const LWLoadState* ls);  // reads the instance's settings lines; never null
  LWError (*save)(LWInstance inst, const LWSaveState* ss);  // writes the instance's settings lines; never null
  const char* (*descln)(LWInstance inst);                   // one-line description; may be null
};

// What useItems returns for "every item": the instance hears of any change.
inline const LWItemID LWITEM_ALL = reinterpret_cast<LWItemID>(~std::uintptr_t{0});

// Items the instance depends on.
struct LWItemFuncs {
  const LWItemID* (*useItems)(LWInstance inst);  // zero-terminated list of used items, or null; may be null
  // Items were renumbered: (old, new) pairs ended by a zero old id; new 0 = deleted. May be null.
  void (*changeID)(LWInstance inst, const LWItemID* pairs);
};

// Evaluation passes.
struct LWRenderFuncs {
  LWError (*init)(LWInstance inst, int mode);                         // before a pass; may be null
  void (*cleanup)(LWInstance inst);                                   // after a pass; may be null
  LWError (*newTime)(LWInstance inst, LWFrame frame, LWTime time);    // the current time changed; may be null
};

// Interface server record: the options entry that opens an instance's panel.
struct LWInterface {
  LWInstance inst;                                    // set by the host before options; the module leaves it
  void* panel;                                        // declarative panel; null when options draws its own
  LWError (*options)(LWInstance inst);                // opens the options panel; may be null
  LWError (*command)(LWInstance inst, const char* command);  // scripted command; may be null
};

static_assert(std::is_standard_layout_v<LWInstanceFuncs>);
static_assert(sizeof(LWInstanceFuncs) == lwAbi(28, 56));
static_assert(offsetof(LWInstanceFuncs, create) == lwAbi(4, 8));
static_assert(offsetof(LWInstanceFuncs, load) == lwAbi(16, 32));
static_assert(offsetof(LWInstanceFuncs, save) == lwAbi(20, 40));
static_assert(offsetof(LWInstanceFuncs, descln) == lwAbi(24, 48));
static_assert(sizeof(LWItemFuncs) == lwAbi(8, 16));
static_assert(offsetof(LWItemFuncs, changeID) == lwAbi(4, 8));
static_assert(sizeof(LWRenderFuncs) == lwAbi(12, 24));
static_assert(offsetof(LWRenderFuncs, newTime) == lwAbi(8, 16));
static_assert(sizeof(LWInterface) == lwAbi(16, 32));
static_assert(offsetof(LWInterface, panel) == lwAbi(4, 8));
static_assert(offsetof(LWInterface, options) == lwAbi(8, 16));
static_assert(offsetof(LWInterface, command) == lwAbi(12, 24));
