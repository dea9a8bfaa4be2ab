/*
 * Formats settings lines and hands each one to the host's write callback. Every line goes through
 * line() or arrayLine(), which clean the key and value with fieldText. emit() then assembles the
 * indentation, marker, key, separator and value, and send() cuts the result and writes it. The
 * indentation is shared across calls: openers raise it after they are written and closers lower it
 * before, so a block's lines sit two blanks deeper than its markers.
 */
#include "settings/settings_writer.h"

#include <algorithm>
#include <cstdio>

#include "settings/number_text.h"
#include "settings/safe_text.h"

namespace {

std::string formatText(const char* format, std::va_list args) {
  std::va_list measure;
  va_copy(measure, args);
  // The length is measured on a copy because vsnprintf uses up the va_list it is given, and args
  // is still needed for the second call.
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // An empty result and an encoding error both give empty text.
  if (length <= 0) {
    return {};
  }
  // The extra byte holds the zero that vsnprintf writes; the resize below drops it.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::string formatText(const char* format, ...) FLEXMORPH_PRINTF(1, 2);
std::string formatText(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = formatText(format, args);
  va_end(args);
  return text;
}

// Key or value text as it may stand in a line: one line, at most the limit.
std::string fieldText(std::string text) {
  blankControlBytes(text);
  cutCp932(text, SettingsWriter::kLineLimit);
  return text;
}

char marker(LineKind kind) {
  switch (kind) {
    case LineKind::BlockOpen: return '{';
    case LineKind::BlockClose: return '}';
    case LineKind::ListOpen: return '[';
    case LineKind::ListClose: return ']';
    case LineKind::Hash: return '#';
    default: return '\0';
  }
}

}  // namespace

void SettingsWriter::begin(const LWSaveState* state) {
  state_ = state;
  indentWidth_ = 0;
  indent_.clear();
  line_.clear();
  key_.clear();
  value_.clear();
  separator_ = ':';
}

void SettingsWriter::valueLine(const char* key, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  line(LineKind::Plain, key, format, args);
  va_end(args);
}

void SettingsWriter::structuredLine(LineKind kind, const char* key, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  line(kind, key, format, args);
  va_end(args);
}

void SettingsWriter::realLine(const char* key, double value) {
  valueLine(key, "%s", fixedText(value).c_str());
}

void SettingsWriter::textLine(const char* key, const char* text) {
  valueLine(key, "%s", textOrEmpty(text));
}

void SettingsWriter::openBlock(const char* name) {
  structuredLine(LineKind::BlockOpen, name, nullptr);
}

void SettingsWriter::closeBlock() {
  structuredLine(LineKind::BlockClose, nullptr, nullptr);
}

void SettingsWriter::line(LineKind kind, const char* key, const char* format, std::va_list args) {
  value_ = format != nullptr ? fieldText(formatText(format, args)) : std::string();
  key_ = fieldText(textOrEmpty(key));
  // A line with neither key nor format, such as the closer, gets a blank in place of the colon.
  separator_ = (key != nullptr || format != nullptr) ? ':' : ' ';
  switch (kind) {
    case LineKind::BlockOpen:
    case LineKind::ListOpen:
      emit(kind);
      setIndentation(indentWidth_ + 2);
      break;
    case LineKind::BlockClose:
    case LineKind::ListClose:
      // The closer is unindented before it is written, so it lines up with its opener.
      setIndentation(indentWidth_ - 2);
      emit(kind);
      break;
    default:
      emit(kind);
      break;
  }
}

void SettingsWriter::arrayLine(const char* key, const double* values, int count) {
  if (values == nullptr || count < 0) {
    count = 0;
  }
  std::string elements;
  // Adding stops once the text reaches the line limit; fieldText and send then cut it further if
  // needed.
  for (int i = 0; i < count && elements.size() < kLineLimit; ++i) {
    elements += fixedText(values[i]);
    elements += ',';
  }
  key_ = fieldText(textOrEmpty(key));
  value_ = fieldText(std::move(elements));
  separator_ = ':';
  // The count sits inside the value text: key "scale" with values 1 and 0.5 gives "scale : [2] :
  // 1.000000,0.500000,".
  line_ = formatText("%s%s : [%d] : %s", indent_.c_str(), key_.c_str(), count, value_.c_str());
  send();
}

void SettingsWriter::terminator() {
  line_ = "End All";
  send();
}

void SettingsWriter::setIndentation(int width) {
  // A negative width clamps to 0. indent_ stops at kIndentLimit blanks while indentWidth_ keeps
  // counting, so closers after deep nesting still unindent in step.
  indentWidth_ = std::max(width, 0);
  indent_.assign(static_cast<std::size_t>(std::min(indentWidth_, kIndentLimit)), ' ');
}

void SettingsWriter::emit(LineKind kind) {
  const char mark = marker(kind);
  if (mark == '\0') {
    // A Plain line reads, for example, "  x : 12".
    line_ = formatText("%s%s %c %s", indent_.c_str(), key_.c_str(), separator_, value_.c_str());
  } else {
    line_ = formatText("%s%c %s %c %s", indent_.c_str(), mark, key_.c_str(), separator_, value_.c_str());
  }
  send();
}

void SettingsWriter::send() {
  // The cut falls after the indentation has been added, so the whole line stays within kLineLimit.
  cutCp932(line_, kLineLimit);
  if (state_ == nullptr || state_->write == nullptr) {
    return;
  }
  // The size passed counts the terminating zero.
  state_->write(state_->writeData, line_.c_str(), static_cast<int>(line_.size() + 1));
}
