#pragma once
// Load and save states: the channels through which an instance reads and
// writes its settings inside the host's scene file. Scene files use the ASCII
// mode: one call of read or write moves one line.

#include "lwsdk/lw_types.h"

// LWLoadState::ioMode and LWSaveState::ioMode.
enum LWIOMode : int {
  LWIO_BINARY = 0,  // object files
  LWIO_ASCII = 1,   // scene files
};

// A block of the file: its four-character code and its name in ASCII mode.
struct LWBlockIdent {
  LWID id;
  const char* token;
};

// Reading. Every function takes readData as its first argument; never null.
struct LWLoadState {
  int ioMode;      // LWIOMode
  void* readData;  // host's private data
  // Copies up to len bytes of the current line (without its line end) into
  // buf and returns how many it copied: 0 for an empty line, -1 at the end of
  // the data. A longer line comes over several calls. Whether a terminating
  // zero is stored is not said, so the count is the only length to trust.
  int (*read)(void* readData, char* buf, int len);
  int (*readI1)(void* readData, char* values, int n);
  int (*readI2)(void* readData, short* values, int n);
  int (*readI4)(void* readData, long* values, int n);  // 4 bytes in the file
  int (*readU1)(void* readData, unsigned char* values, int n);
  int (*readU2)(void* readData, unsigned short* values, int n);
  int (*readU4)(void* readData, unsigned long* values, int n);
  int (*readFP)(void* readData, float* values, int n);
  int (*readStr)(void* readData, char* buf, int max);
  LWID (*readID)(void* readData, const LWBlockIdent* blocks);
  LWID (*findBlk)(void* readData, const LWBlockIdent* blocks);
  void (*endBlk)(void* readData);
  int (*depth)(void* readData);
};

// Writing. Every function takes writeData as its first argument; never null.
struct LWSaveState {
  int ioMode;       // LWIOMode
  void* writeData;  // host's private data
  // ASCII mode: writes the zero-terminated text buf as one line (len is not
  // looked at; the module passes the length counted with the zero).
  void (*write)(void* writeData, const char* buf, int len);
  void (*writeI1)(void* writeData, const char* values, int n);
  void (*writeI2)(void* writeData, const short* values, int n);
  void (*writeI4)(void* writeData, const long* values, int n);  // 4 bytes in the file
  void (*writeU1)(void* writeData, const unsigned char* values, int n);
  void (*writeU2)(void* writeData, const unsigned short* values, int n);
  void (*writeU4)(void* writeData, const unsigned long* values, int n);
  void (*writeFP)(void* writeData, const float* values, int n);
  void (*writeStr)(void* writeData, const char* text);
  void (*writeID)(void* writeData, const LWBlockIdent* block);
  void (*beginBlk)(void* writeData, const LWBlockIdent* block, int leaf);
  void (*endBlk)(void* writeData);
  int (*depth)(void* writeData);
};

static_assert(sizeof(LWBlockIdent) == lwAbi(8, 16));
static_assert(offsetof(LWBlockIdent, token) == lwAbi(4, 8));
static_assert(sizeof(LWLoadState) == lwAbi(60, 120));
static_assert(offsetof(LWLoadState, ioMode) == 0);
static_assert(offsetof(LWLoadState, readData) == lwAbi(4, 8));
static_assert(offsetof(LWLoadState, read) == lwAbi(8, 16));
static_assert(offsetof(LWLoadState, readStr) == lwAbi(40, 80));
static_assert(offsetof(LWLoadState, depth) == lwAbi(56, 112));
static_assert(sizeof(LWSaveState) == lwAbi(60, 120));
static_assert(offsetof(LWSaveState, ioMode) == 0);
static_assert(offsetof(LWSaveState, writeData) == lwAbi(4, 8));
static_assert(offsetof(LWSaveState, write) == lwAbi(8, 16));
static_assert(offsetof(LWSaveState, writeStr) == lwAbi(40, 80));
static_assert(offsetof(LWSaveState, depth) == lwAbi(56, 112));
