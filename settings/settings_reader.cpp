#include "settings/settings_reader.h"

#include <cstring>
#include <string_view>

#include "settings/number_text.h"
#include "settings/safe_text.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\n'; }

std::string_view trimLeft(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) {
    text.remove_prefix(1);
  }
  return text;
}

std::string_view trimRight(std::string_view text) {
  while (!text.empty() && isSpace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

LineKind kindOfMarker(char c) {
  switch (c) {
    case '{': return LineKind::BlockOpen;
    case '}': return LineKind::BlockClose;
    case '[': return LineKind::ListOpen;
    case ']': return LineKind::ListClose;
    case '#': return LineKind::Hash;
    default: return LineKind::Plain;
  }
}

}  // namespace

void SettingsReader::begin(const LWLoadState* state) {
  state_ = state;
  raw_[0] = '\0';
  key_.clear();
  value_.clear();
  kind_ = LineKind::Plain;
  ended_ = false;
}

bool SettingsReader::nextLine() {
  key_.clear();
  value_.clear();
  kind_ = LineKind::Plain;
  if (ended_ || state_ == nullptr || state_->read == nullptr) {
    ended_ = true;
    return false;
  }
  raw_[0] = '\0';
  // The host answers -1 at the end of the data and 0 for an empty line. The
  // count is the only length it promises: no terminating zero is said to be
  // stored, and it may fill the whole buffer.
  const int count = state_->read(state_->readData, raw_, kReadSize);
  if (count < 0) {
    raw_[0] = '\0';
    ended_ = true;
    return false;
  }
  std::size_t length = static_cast<std::size_t>(count < kReadSize ? count : kReadSize);
  // Settings text holds no zero byte; whatever follows one is not the line's.
  if (const void* zero = std::memchr(raw_, '\0', length)) {
    length = static_cast<std::size_t>(static_cast<const char*>(zero) - raw_);
  }
  // A read that fills the buffer is taken as a whole line: reading on for a
  // rest would swallow the next line whenever the line was exactly this long.
  // The rest of a longer line (kReadSize bytes and more, never written by this
  // module) then comes as lines of its own, which the load routines skip
  // unless one happens to read as their key.
  raw_[cp932CutLength(std::string_view(raw_, length), kLineLimit)] = '\0';
  if (std::strcmp(raw_, "End All") == 0) {
    ended_ = true;
    return false;
  }
  split();
  return true;
}

void SettingsReader::split() {
  std::string_view rest = trimLeft(raw_);
  if (rest.empty()) {
    return;
  }
  kind_ = kindOfMarker(rest.front());
  if (kind_ != LineKind::Plain) {
    rest.remove_prefix(1);
  }
  rest = trimLeft(rest);
  if (rest.empty()) {
    return;
  }
  const std::size_t colon = rest.find(':');
  key_ = trimRight(rest.substr(0, colon));
  if (colon != std::string_view::npos) {
    value_ = trimRight(trimLeft(rest.substr(colon + 1)));
  }
}

bool SettingsReader::matches(const char* key, LineKind kind) const {
  if (key != nullptr && key_ != key) {
    return false;
  }
  return kind == LineKind::Any || kind == kind_;
}

std::int32_t SettingsReader::intValue() const { return parseInt32(value_.c_str()); }

double SettingsReader::realValue() const { return parseReal(value_.c_str()); }

LWItemID SettingsReader::itemValue() const {
  return itemIdFromValue(static_cast<std::uint32_t>(intValue()));
}

void SettingsReader::copyValue(char* field, std::size_t fieldSize) const {
  copyBounded(field, fieldSize, value_.c_str());
}

int SettingsReader::array(double* destination, int capacity) const {
  if (destination == nullptr || value_.empty() || value_.front() != '[') {
    return 0;
  }
  const std::int32_t count = parseInt32(value_.c_str() + 1);
  const std::size_t colon = value_.find(':');
  if (colon == std::string::npos) {
    return 0;
  }
  int stored = 0;
  std::size_t separator = colon;
  while (stored < count && stored < capacity) {
    destination[stored++] = parseReal(value_.c_str() + separator + 1);
    separator = value_.find(',', separator + 1);
    if (separator == std::string::npos) {
      break;
    }
  }
  return stored;
}
