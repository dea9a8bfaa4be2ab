#pragma once
// Stand-in for the host's load and save states: lines go into and come out of
// vectors, and every call is counted.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "lwsdk/lw_io.h"

// A load state in ASCII mode with only its data and read set, as tests give one.
inline LWLoadState asciiLoadState(void* data, int (*read)(void*, char*, int)) {
  LWLoadState state{};
  state.ioMode = LWIO_ASCII;
  state.readData = data;
  state.read = read;
  return state;
}

inline LWSaveState asciiSaveState(void* data, void (*write)(void*, const char*, int)) {
  LWSaveState state{};
  state.ioMode = LWIO_ASCII;
  state.writeData = data;
  state.write = write;
  return state;
}

struct SavedLines {
  std::vector<std::string> lines;
  std::vector<int> lengths;  // the length argument of each write
  LWSaveState state = asciiSaveState(this, &SavedLines::write);

  static void write(void* data, const char* text, int length) {
    auto* self = static_cast<SavedLines*>(data);
    self->lines.emplace_back(text);
    self->lengths.push_back(length);
  }
};

struct LinesToLoad {
  std::vector<std::string> lines;
  std::size_t next = 0;
  int reads = 0;
  std::size_t served = 0;  // bytes of the current line handed out
  int endResult = -1;      // what read answers once the lines are used up
  // The host's papers leave open what follows a read that filled the buffer
  // exactly with a line's last bytes: a 0 for the empty rest (true), or the
  // next line (false, a line ends with its last byte).
  bool emptyRestAfterFullRead = true;
  LWLoadState state = asciiLoadState(this, &LinesToLoad::read);

  explicit LinesToLoad(std::vector<std::string> given = {}) : lines(std::move(given)) {}

  // Copies as the host does: at most bufferSize bytes and no terminating
  // zero, the count as the result (0 for an empty line); a longer line comes
  // over several calls.
  static int read(void* data, char* buffer, int bufferSize) {
    auto* self = static_cast<LinesToLoad*>(data);
    ++self->reads;
    if (self->next >= self->lines.size()) {
      return self->endResult;
    }
    const std::string& line = self->lines[self->next];
    const std::size_t size = static_cast<std::size_t>(bufferSize);
    const std::size_t copied = std::min(line.size() - self->served, size);
    std::memcpy(buffer, line.data() + self->served, copied);
    self->served += copied;
    const bool ended = self->emptyRestAfterFullRead ? copied < size : self->served == line.size();
    if (ended) {
      ++self->next;
      self->served = 0;
    }
    return static_cast<int>(copied);
  }
};
