/*
 * Plays the host's ASCII load and save states over a list of text lines: LineReader serves a
 * module's reads from the lines and LineWriter collects its writes into them. Both keep a stack of
 * open blocks, true for a leaf, where a leaf's values share the token's line and a non-leaf spans
 * lines up to its "}". The reader tracks the current line and how many of its bytes raw reads have
 * served, and parks a leaf's unread words in leafRest_ for the next typed read. Writer calls that
 * break the interface's rules are logged as faults.
 */
#include "simhost/line_io.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <type_traits>

#include "simhost/io_value.h"

namespace simhost {

namespace {

// Number text of one value; floats with nine significant digits read back
// to the same bits. The host's files read the same whatever the process
// locale: a point, never a comma.
template <class T>
std::string numberText(T value) {
  char text[32];
  std::to_chars_result result{};
  if constexpr (std::is_same_v<T, float>) {
    // Nine significant digits: 0.1f becomes 0.100000001, which reads back as the same float.
    result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9);
  } else {
    result = std::to_chars(text, text + sizeof text, value);
  }
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

// Converts one blank-separated word; false when it is no number of T's range.
template <class T>
bool parseNumber(const std::string& word, T& value) {
  const char* first = word.data();
  const char* last = word.data() + word.size();
  // from_chars takes no leading plus sign, so one is skipped first.
  if (!word.empty() && word[0] == '+') ++first;
  if constexpr (std::is_same_v<T, float>) {
    const auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last;
  } else {
    long long v = 0;
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last) return false;
    // Signed types also take their unsigned spelling (a 32-bit identifier).
    using Wide = std::make_unsigned_t<T>;
    // For int32 this accepts -2147483648 up to 4294967295, so "4294967295" parses and the cast
    // below turns it into -1.
    if (v < static_cast<long long>(std::numeric_limits<std::make_signed_t<T>>::min()) ||
        v > static_cast<long long>(std::numeric_limits<Wide>::max()))
      return false;
    value = static_cast<T>(v);
    return true;
  }
}

// Splits off the first blank-separated word of text.
std::string firstWord(std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) {
    text.clear();
    return {};
  }
  const std::size_t end = text.find_first_of(" \t", start);
  std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  text = end == std::string::npos ? std::string() : text.substr(end);
  return word;
}

std::string trimmed(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

}  // namespace

// --- reading ---

LineReader::LineReader(std::vector<std::string> lines) : lines_(std::move(lines)) {
  fillLoadState(state_, this, LWIO_ASCII);
}

int LineReader::answerEnd() {
  // The first end answer is expected; each further one counts as a read after the end was
  // reported.
  if (endAnswered_) ++readsAfterEnd_;
  endAnswered_ = true;
  return -1;
}

bool LineReader::atEnd() {
  if (next_ >= lines_.size()) return true;
  // The "}" of an open block (not a leaf) ends what may be read inside it.
  return !blocks_.empty() && !blocks_.back() && served_ == 0 && trimmed(lines_[next_]) == "}";
}

void LineReader::skipLine() {
  ++next_;
  served_ = 0;
}

int LineReader::read(void* data, char* buf, int len) {
  auto* self = static_cast<LineReader*>(data);
  self->askedLength_ = len;
  if (self->next_ >= self->lines_.size()) return self->answerEnd();
  if (!buf || len <= 0) return 0;
  const std::string& line = self->lines_[self->next_];
  // Serves what is left of the current line, at most len bytes: a 300-byte line read with len 256
  // comes back as 256 bytes, then 44.
  const std::size_t n = std::min(line.size() - self->served_, static_cast<std::size_t>(len));
  std::memcpy(buf, line.data() + self->served_, n);
  self->served_ += n;
  // A line ends with its last byte, also when that fills the buffer exactly.
  if (self->served_ == line.size()) self->skipLine();
  return static_cast<int>(n);
}

LineReader* LineReader::of(const LWLoadState* state) {
  // Only a state whose read is this class's own function belongs to a LineReader; any other state
  // gives null.
  return state != nullptr && state->read == &LineReader::read ? static_cast<LineReader*>(state->readData) : nullptr;
}

bool LineReader::wholeLine(std::string& line) {
  line.clear();
  if (next_ >= lines_.size()) {
    answerEnd();
    return false;
  }
  line = lines_[next_].substr(served_);
  skipLine();
  return true;
}

bool LineReader::takeText(std::string& text) {
  // Inside a leaf the typed reads take the words left on the leaf's line, empty once all are used,
  // and never move on to the next line.
  if (!blocks_.empty() && blocks_.back()) {
    text = leafRest_;
    leafRest_.clear();
    return true;
  }
  // Outside a leaf each typed read consumes a whole line, starting from the byte raw reads
  // reached.
  if (atEnd()) return false;
  text = lines_[next_].substr(served_);
  skipLine();
  return true;
}

template <class T>
int LineReader::readValues(void* data, T* values, int n) {
  auto* self = static_cast<LineReader*>(data);
  std::string text;
  if (!self->takeText(text)) return self->answerEnd();
  int count = 0;
  // Stops at the first missing or non-numeric word and returns the count read so far, so asking
  // for 3 from "1 2" gives 2.
  for (; count < n && values; ++count) {
    std::string word = firstWord(text);
    IoWireType<T> value{};
    if (word.empty() || !parseNumber(word, value)) break;
    values[count] = value;
  }
  // Inside a leaf the values not asked for stay for the next call.
  if (!self->blocks_.empty() && self->blocks_.back()) self->leafRest_ = text;
  return count;
}

int LineReader::readString(void* data, char* buf, int max) {
  auto* self = static_cast<LineReader*>(data);
  std::string text;
  if (!self->takeText(text)) return self->answerEnd();
  text = trimmed(text);
  std::string rest;
  // A quoted text loses its quotes and what follows the closing quote stays for a leaf; an
  // unclosed quote takes the rest of the line. Unquoted text is taken whole, trimmed.
  if (text.size() >= 2 && text.front() == '"') {
    const std::size_t close = text.find('"', 1);
    rest = close == std::string::npos ? std::string() : text.substr(close + 1);
    text = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  if (!self->blocks_.empty() && self->blocks_.back()) self->leafRest_ = rest;
  // The text's length, though only max - 1 bytes of it fit.
  if (buf && max > 0) {
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(max - 1));
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
  }
  return static_cast<int>(text.size());
}

LWID LineReader::blockOf(const std::string& line, const LWBlockIdent* blocks, bool& leaf, std::string& leafRest) const {
  std::string text = line;
  std::string word = firstWord(text);
  // A line starting with "{" opens a block whose token is the next word; otherwise the first word
  // is a leaf's token and the rest of the line its values.
  leaf = word != "{";
  if (!leaf) word = firstWord(text);
  for (const LWBlockIdent* b = blocks; b && b->id; ++b) {
    if (b->token && word == b->token) {
      leafRest = leaf ? text : std::string();
      return b->id;
    }
  }
  return 0;
}

LWID LineReader::readId(void* data, const LWBlockIdent* blocks) {
  auto* self = static_cast<LineReader*>(data);
  // Inside a leaf no block can start, and at a closing brace the open block's content is over;
  // both give 0.
  if (self->atEnd() || (!self->blocks_.empty() && self->blocks_.back())) return 0;
  bool leaf = false;
  std::string rest;
  const LWID id = self->blockOf(self->lines_[self->next_].substr(self->served_), blocks, leaf, rest);
  if (!id) return 0;  // not one of the list: the line stays for another reader
  self->skipLine();
  self->blocks_.push_back(leaf);
  self->leafRest_ = rest;
  return id;
}

LWID LineReader::findBlock(void* data, const LWBlockIdent* blocks) {
  auto* self = static_cast<LineReader*>(data);
  if (!self->blocks_.empty() && self->blocks_.back()) return 0;
  while (!self->atEnd()) {
    if (const LWID id = readId(data, blocks)) return id;
    // Not wanted: skip the line, or the whole block it opens.
    const std::string word = trimmed(self->lines_[self->next_].substr(self->served_));
    self->skipLine();
    if (word.rfind("{", 0) == 0) {
      self->blocks_.push_back(false);
      endBlock(data);
    }
  }
  return 0;
}

void LineReader::endBlock(void* data) {
  auto* self = static_cast<LineReader*>(data);
  if (self->blocks_.empty()) return;
  const bool leaf = self->blocks_.back();
  self->blocks_.pop_back();
  self->leafRest_.clear();
  // Closing a leaf consumes nothing more: its line was taken when the block was read.
  if (leaf) return;
  // Skips what is left of the block, nested blocks whole, then its "}".
  int depth = 1;
  // Depth counts nested openings: with one inner block, the first "}" brings depth back to 1 and
  // the second ends the loop after being skipped.
  while (self->next_ < self->lines_.size() && depth > 0) {
    const std::string word = trimmed(self->lines_[self->next_].substr(self->served_));
    if (word == "}") --depth;
    else if (word.rfind("{", 0) == 0) ++depth;
    self->skipLine();
  }
}

int LineReader::blockDepth(void* data) { return static_cast<int>(static_cast<LineReader*>(data)->blocks_.size()); }

// --- writing ---

LineWriter::LineWriter() {
  fillSaveState(state_, this, LWIO_ASCII);
}

void LineWriter::put(const std::string& text) {
  // Inside a leaf writes join the leaf's line with a blank, so a leaf with two values writes
  // "TOKEN 1 2".
  if (!blocks_.empty() && blocks_.back() && !lines_.empty()) {
    lines_.back() += " " + text;
    return;
  }
  lines_.push_back(text);
}

void LineWriter::write(void* data, const char* buf, int len) {
  auto* self = static_cast<LineWriter*>(data);
  if (!buf) {
    self->faults_.push_back("write with no text");
    return;
  }
  // The host takes the text up to its zero whatever len says.
  const std::size_t text = std::strlen(buf);
  // The length counts the terminating zero: "abc" must be written with len 4; any other len is
  // recorded as a fault, but the text is still put.
  if (len <= 0 || text + 1 != static_cast<std::size_t>(len))
    self->faults_.push_back("line of " + std::to_string(text) + " bytes written with length " + std::to_string(len));
  self->put(std::string(buf, text));
}

template <class T>
void LineWriter::writeValues(void* data, const T* values, int n) {
  auto* self = static_cast<LineWriter*>(data);
  if (!values || n <= 0) {
    self->faults_.push_back("typed write of " + std::to_string(n) + " values" + (values ? "" : " from no buffer"));
    return;
  }
  std::string text;
  // Each value is narrowed to its file width before formatting, and the values are joined with
  // single blanks on one line.
  for (int i = 0; i < n; ++i) text += (i ? " " : "") + numberText(static_cast<IoWireType<T>>(values[i]));
  self->put(text);
}

void LineWriter::writeString(void* data, const char* text) {
  auto* self = static_cast<LineWriter*>(data);
  if (!text) {
    self->faults_.push_back("writeStr with no text");
    return;
  }
  self->put("\"" + std::string(text) + "\"");
}

void LineWriter::writeId(void* data, const LWBlockIdent* block) {
  auto* self = static_cast<LineWriter*>(data);
  if (!block || !block->token) {
    self->faults_.push_back("writeID with no block token");
    return;
  }
  self->put(block->token);
}

void LineWriter::beginBlock(void* data, const LWBlockIdent* block, int leaf) {
  auto* self = static_cast<LineWriter*>(data);
  const std::string token = block && block->token ? block->token : "";
  if (token.empty()) self->faults_.push_back("beginBlk with no block token");
  // A block inside a leaf starts a line of its own.
  self->lines_.push_back(leaf ? token : "{ " + token);
  self->blocks_.push_back(leaf != 0);
}

void LineWriter::endBlock(void* data) {
  auto* self = static_cast<LineWriter*>(data);
  if (self->blocks_.empty()) {
    self->faults_.push_back("endBlk with no block open");
    return;
  }
  const bool leaf = self->blocks_.back();
  self->blocks_.pop_back();
  // Only a non-leaf block has a closing line; a leaf ends with its own line.
  if (!leaf) self->lines_.push_back("}");
}

int LineWriter::blockDepth(void* data) { return static_cast<int>(static_cast<LineWriter*>(data)->blocks_.size()); }

bool readWholeLine(const LWLoadState* ls, std::string& line) {
  line.clear();
  if (LineReader* own = LineReader::of(ls)) return own->wholeLine(line);
  if (!ls || !ls->read) return false;
  char buf[256];
  for (;;) {
    // Other readers are read in 256-byte pieces until a short piece; a negative answer is the end
    // of data, a success only if some text came first.
    const int n = ls->read(ls->readData, buf, static_cast<int>(sizeof buf));
    if (n < 0) return !line.empty();
    line.append(buf, static_cast<std::size_t>(std::min<int>(n, static_cast<int>(sizeof buf))));
    if (n < static_cast<int>(sizeof buf)) return true;
  }
}

}  // namespace simhost
