#pragma once
// Load and save states over in-memory lines, as the host hands them to an
// instance's load and save (ASCII mode, as in a scene file): every member of
// the records works, the raw line calls, the typed calls and the blocks.
//
// Text mode as the host writes it: each write call is one line. A typed call
// writes its n values on one line, separated by blanks (floats with nine
// significant digits, so they read back to the same bits); writeStr writes its
// text in double quotes; writeID writes the block's token. A block is a line
// "{ token", its contents, and a line "}"; a leaf block is the one line
// "token values...", the values being what the calls inside it write.
//
// Reading mirrors it: each typed call reads from one line only (never
// wrapping to the next) and returns how many values it converted; inside a
// leaf block the calls share the rest of the leaf's line. readStr takes the
// text without its quotes. -1 answers every read at the end of the data or at
// the "}" that closes the block being read.

#include <string>
#include <vector>

#include "lwsdk/lw_io.h"
#include "simhost/state_records.h"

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
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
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
  template <class Reader>
  friend void fillLoadState(LWLoadState&, Reader*, int);
  static int read(void* data, char* buf, int len);
  template <class T>
  static int readValues(void* data, T* values, int n);
  static int readString(void* data, char* buf, int max);
  static LWID readId(void* data, const LWBlockIdent* blocks);
  static LWID findBlock(void* data, const LWBlockIdent* blocks);
  static void endBlock(void* data);
  static int blockDepth(void* data);

  // The text the next typed read takes (the rest of the leaf's line inside a
  // leaf block, else the next line, which it consumes); false at the end.
  bool takeText(std::string& text);
  bool atEnd();  // end of the data, or the "}" of the current block
  // The block a line opens, if it is one of `blocks`; leafRest gets the
  // leaf's values.
  LWID blockOf(const std::string& line, const LWBlockIdent* blocks, bool& leaf, std::string& leafRest) const;
  void skipLine();
  int answerEnd();

  std::vector<std::string> lines_;
  std::size_t next_ = 0;     // lines fully served
  std::size_t served_ = 0;   // bytes of line next_ served so far
  bool endAnswered_ = false;
  int readsAfterEnd_ = 0;
  int askedLength_ = 0;
  std::vector<bool> blocks_;  // open blocks, innermost last: true for a leaf
  std::string leafRest_;      // what the innermost leaf's line has left
  LWLoadState state_{};
};

// Collects one line per write. In ASCII mode the host takes the text up to its
// zero and does not look at len; a length that does not count the zero is
// still recorded as a fault of the module's own line protocol.
class LineWriter {
 public:
  LineWriter();
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;
  const LWSaveState* state() const { return &state_; }
  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  template <class Writer>
  friend void fillSaveState(LWSaveState&, Writer*, int);
  static void write(void* data, const char* buf, int len);
  template <class T>
  static void writeValues(void* data, const T* values, int n);
  static void writeString(void* data, const char* text);
  static void writeId(void* data, const LWBlockIdent* block);
  static void beginBlock(void* data, const LWBlockIdent* block, int leaf);
  static void endBlock(void* data);
  static int blockDepth(void* data);
  // A line of its own, or more of the open leaf block's line.
  void put(const std::string& text);

  std::vector<std::string> lines_;
  std::vector<std::string> faults_;
  std::vector<bool> blocks_;  // open blocks, innermost last: true for a leaf
  LWSaveState state_{};
};

// One whole line from a load state the host made, as the host's own readers
// take it: false at the end of the data.
bool readWholeLine(const LWLoadState* ls, std::string& line);

}  // namespace simhost
