#pragma once
// Load and save states: the line input and output the host hands to an
// instance's load and save. Only the text-line operations are declared; the
// module reads and writes its settings as text lines and nothing else.

#include <cstddef>

struct LWLoadState {
  void* readData;                                          // the host's own data, passed back to read
  int (*read)(void* readData, char* buffer, int bufferSize); // next line into buffer; 0 when there is none
};

struct LWSaveState {
  void* writeData;                                               // the host's own data, passed back to write
  void (*write)(void* writeData, const char* text, int length);  // one line; length counts the terminating zero
};

static_assert(sizeof(LWLoadState) == 2 * sizeof(void*));
static_assert(offsetof(LWLoadState, read) == sizeof(void*));
static_assert(sizeof(LWSaveState) == 2 * sizeof(void*));
static_assert(offsetof(LWSaveState, write) == sizeof(void*));
