#pragma once
// A malformed or unreadable LightWave file, as one line: the file, the place
// in it (line, chunk, byte offset) and what is wrong.

#include <stdexcept>
#include <string>

namespace lightwave {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "FILE: PLACE: PROBLEM", or "FILE: PROBLEM" when the place is empty.
[[noreturn]] void fail(const std::string& file, const std::string& place, const std::string& problem);

}  // namespace lightwave
