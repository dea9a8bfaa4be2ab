#pragma once
// Load and save states over in-memory lines, as the host hands them to an
// instance's load and save.

#include <string>
#include <vector>

#include "host/lw_io.h"

namespace simhost {

// Serves lines one per read; a line longer than the reader's buffer is cut
// to max - 1 bytes (the rest of that line is lost, as with a fixed line buffer).
class LineReader {
 public:
  explicit LineReader(std::vector<std::string> lines);
  const LWLoadState* state() const { return &state_; }
  std::size_t consumed() const { return next_; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  static int read(void* data, char* buf, int max);
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  LWLoadState state_{};
};

// Collects one line per write. A write whose length does not count the
// terminating zero of its text is a protocol fault: the text is still taken up
// to its zero (or len bytes) and the fault is recorded.
class LineWriter {
 public:
  LineWriter();
  const LWSaveState* state() const { return &state_; }
  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  static void write(void* data, const char* buf, int len);
  std::vector<std::string> lines_;
  std::vector<std::string> faults_;
  LWSaveState state_{};
};

}  // namespace simhost
