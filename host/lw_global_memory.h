#pragma once
// "Global Memory": named blocks shared by every module the host runs.

#include <cstddef>

inline constexpr const char* LWGLOBALPOOL_GLOBAL = "Global Memory";

struct LWGlobalPool {
  void* (*find)(const char* name);  // the block of that name, or null; never null
  // New zero-filled block of size bytes under name (the existing block when the
  // name is taken); null when it cannot be made. Never null.
  void* (*create)(const char* name, std::size_t size);
};
