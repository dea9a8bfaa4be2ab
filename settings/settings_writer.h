#pragma once
// Writes an instance's settings as text lines through the host's save state.
// Lines read "key : value"; blocks and lists are bracketed by marker lines and
// indented two blanks per level; "End All" ends the settings.

#include <cstdarg>
#include <string>

#include "lwsdk/lw_io.h"
#include "settings/line_kind.h"

#if defined(__GNUC__)
#define FLEXMORPH_PRINTF(formatIndex, firstArg) __attribute__((format(printf, formatIndex, firstArg)))
#else
#define FLEXMORPH_PRINTF(formatIndex, firstArg)
#endif

class SettingsWriter {
 public:
  static constexpr std::size_t kLineLimit = 255;  // bytes of text per line
  static constexpr int kIndentLimit = 31;         // blanks of indentation at most

  // Binds the writer: indentation 0, buffers empty, separator ":".
  void begin(const LWSaveState* state);

  // A Plain line; the value text is formatted from format (null: empty value).
  // Control bytes in the value become blanks, so no argument can end the line.
  void valueLine(const char* key, const char* format, ...) FLEXMORPH_PRINTF(3, 4);

  // A line of any kind. Openers indent the lines after them, closers unindent
  // before they are written.
  void structuredLine(LineKind kind, const char* key, const char* format, ...) FLEXMORPH_PRINTF(4, 5);

  // A Plain line holding a real number with six decimals ("%f" of the C locale,
  // whatever locale the host runs in).
  void realLine(const char* key, double value);

  // A Plain line holding a text that came from a user or the scene ("%s"); null
  // writes an empty value.
  void textLine(const char* key, const char* text);

  // "{ name : " and the bare "}" closer.
  void openBlock(const char* name);
  void closeBlock();

  // "key : [count] : v1,v2,...," with every value as realLine writes it.
  void arrayLine(const char* key, const double* values, int count);

  // "End All" at the left margin, whatever the current depth.
  void terminator();

  const LWSaveState* saveState() const { return state_; }
  int indentation() const { return indentWidth_; }

 private:
  void line(LineKind kind, const char* key, const char* format, std::va_list args);
  void setIndentation(int width);
  void emit(LineKind kind);
  void send();

  const LWSaveState* state_ = nullptr;
  int indentWidth_ = 0;
  std::string indent_;
  std::string line_;
  std::string key_;
  std::string value_;
  char separator_ = ':';
};
