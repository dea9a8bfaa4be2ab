#pragma once
// Stand-in for the host's load and save states: lines go into and come out of
// vectors, and every call is counted.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/lw_io.h"

struct SavedLines {
  std::vector<std::string> lines;
  std::vector<int> lengths;  // the length argument of each write
  LWSaveState state{this, &SavedLines::write};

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
  int endResult = 0;  // what read answers once the lines are used up
  LWLoadState state{this, &LinesToLoad::read};

  explicit LinesToLoad(std::vector<std::string> given = {}) : lines(std::move(given)) {}

  // Copies as a host would: at most bufferSize bytes, the zero only if it fits.
  static int read(void* data, char* buffer, int bufferSize) {
    auto* self = static_cast<LinesToLoad*>(data);
    ++self->reads;
    if (self->next >= self->lines.size()) {
      return self->endResult;
    }
    const std::string& line = self->lines[self->next++];
    const std::size_t size = static_cast<std::size_t>(bufferSize);
    const std::size_t copied = std::min(line.size() + 1, size);
    std::memcpy(buffer, line.c_str(), copied);
    return static_cast<int>(copied);
  }
};
