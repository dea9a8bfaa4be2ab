#pragma once
// "Global Memory": named blocks shared by every module the host runs, kept
// until the scene is cleared.

#include "lwsdk/lw_types.h"

inline constexpr const char* LWGLOBALPOOL_GLOBAL = "Global Memory";

// Every function is never null.
struct LWGlobalPool {
  void* (*first)();                    // first block, or null
  void* (*next)(void* block);          // following block, or null
  const char* (*ID)(void* block);      // a block's name
  int (*size)(void* block);            // a block's size in bytes
  void* (*find)(const char* name);     // the first block of that name, or null
  // A new block of size bytes under name, even when the name is taken (so
  // find first); null when it cannot be made.
  void* (*create)(const char* name, int size);
};

static_assert(sizeof(LWGlobalPool) == lwAbi(24, 48));
static_assert(offsetof(LWGlobalPool, find) == lwAbi(16, 32));
static_assert(offsetof(LWGlobalPool, create) == lwAbi(20, 40));
