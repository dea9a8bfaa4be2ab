#pragma once
// Reads an instance's settings lines from the host's load state and splits
// each into kind, key and value text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "lwsdk/lw_io.h"
#include "lwsdk/lw_types.h"
#include "settings/line_kind.h"

class SettingsReader {
 public:
  // Bytes asked of the host per line. The host hands a line longer than that
  // over several reads, and a line of exactly that length in one, with no sign
  // telling the two apart; so the reader asks for far more than any line it
  // keeps, and every line up to this length comes whole.
  static constexpr int kReadSize = 4096;
  static constexpr std::size_t kLineLimit = 255;  // bytes of text kept per line

  // Binds the reader: key and value empty, kind Plain.
  void begin(const LWLoadState* state);

  // Reads and splits the next line. False at "End All" (at the left margin,
  // nothing after it) or when the host has no further line; once false, it
  // stays false, so a terminator met inside a block also ends every outer loop.
  bool nextLine();

  // The current key equals key byte for byte (null: any key) and, unless kind
  // is Any, the current kind equals kind.
  bool matches(const char* key, LineKind kind = LineKind::Any) const;

  const char* key() const { return key_.c_str(); }
  const char* value() const { return value_.c_str(); }
  LineKind kind() const { return kind_; }
  const char* rawLine() const { return raw_; }
  bool ended() const { return ended_; }
  const LWLoadState* loadState() const { return state_; }

  // Conversions of the value text (0 when it does not begin with a number).
  std::int32_t intValue() const;
  double realValue() const;
  bool flagValue() const { return intValue() != 0; }
  LWItemID itemValue() const;

  // Copies the value text into a field of fieldSize bytes, zero-terminated and
  // cut before any double-byte character that would not fit.
  void copyValue(char* field, std::size_t fieldSize) const;

  // Parses an array value "[n] : v1,v2,...," into at most capacity values and
  // returns how many were stored.
  int array(double* destination, int capacity) const;

 private:
  void split();

  const LWLoadState* state_ = nullptr;
  char raw_[kReadSize] = {};
  std::string key_;
  std::string value_;
  LineKind kind_ = LineKind::Plain;
  bool ended_ = false;
};
