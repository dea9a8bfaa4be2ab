#pragma once
// Load and save states: the line channels through which an instance reads and
// writes its settings inside the host's scene file.

#include <cstddef>
#include <type_traits>

// Reading: one call fetches one line.
struct LWLoadState {
  void* readData;  // host's private data; passed back as the first argument of read
  // Copies the next line (without line end, cut to max - 1 bytes, zero-terminated)
  // into buf and returns the number of bytes stored counted with the terminator;
  // 0 when there is no further line. Never null.
  int (*read)(void* readData, char* buf, int max);
};

// Writing: one call writes one line.
struct LWSaveState {
  void* writeData;  // host's private data; passed back as the first argument of write
  // Writes one line; len is the text's length counted with its terminating zero. Never null.
  void (*write)(void* writeData, const char* buf, int len);
};

static_assert(std::is_standard_layout_v<LWLoadState> && std::is_standard_layout_v<LWSaveState>);
static_assert(sizeof(LWLoadState) == 2 * sizeof(void*) && offsetof(LWLoadState, read) == sizeof(void*));
static_assert(sizeof(LWSaveState) == 2 * sizeof(void*) && offsetof(LWSaveState, write) == sizeof(void*));
