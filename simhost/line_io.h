#pragma once
// Load and save states over in-memory lines, as the host hands them to an
// instance's load and save (ASCII mode, as in a scene file).

#include <string>
#include <vector>

#include "lwsdk/lw_io.h"

namespace simhost {

// Serves lines as the host does: each read copies up to len bytes of the
// current line and returns how many (no terminating zero is stored); an empty
// line answers 0, the end of the data -1. A line longer than len comes over
// several reads, and a line ends with its last byte: after a line of exactly
// len bytes (or a multiple of it) the next read gives the next line, with
// nothing to tell the reader that the line was complete. The host's papers
// leave that case open, and this is the reading a plug-in cannot tell apart.
class LineReader {
 public:
  explicit LineReader(std::vector<std::string> lines);
  // The reader behind a load state this host made, or null.
  static LineReader* of(const LWLoadState* state);
  // The rest of the current line, as the host's own readers take it; false at the end of the data.
  bool wholeLine(std::string& line);
  const LWLoadState* state() const { return &state_; }
  std::size_t consumed() const { return next_; }
  // Reads asked for after the host had answered -1: a reader that does not
  // stop at the end of the data.
  int readsAfterEnd() const { return readsAfterEnd_; }
  const std::vector<std::string>& lines() const { return lines_; }
  // The buffer length the reader asked for last (0 before any read).
  int askedLength() const { return askedLength_; }

 private:
  static int read(void* data, char* buf, int len);
  std::vector<std::string> lines_;
  std::size_t next_ = 0;     // lines fully served
  std::size_t served_ = 0;   // bytes of line next_ served so far
  bool endAnswered_ = false;
  int readsAfterEnd_ = 0;
  int askedLength_ = 0;
  LWLoadState state_{};
};

// Collects one line per write. In ASCII mode the host takes the text up to its
// zero and does not look at len; a length that does not count the zero is
// still recorded as a fault of the module's own line protocol.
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

// One whole line from a load state the host made, as the host's own readers
// take it: false at the end of the data.
bool readWholeLine(const LWLoadState* ls, std::string& line);

}  // namespace simhost
