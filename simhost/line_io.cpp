#include "simhost/line_io.h"

#include <cstring>

namespace simhost {

LineReader::LineReader(std::vector<std::string> lines) : lines_(std::move(lines)) {
  state_.readData = this;
  state_.read = &LineReader::read;
}

int LineReader::read(void* data, char* buf, int max) {
  auto* self = static_cast<LineReader*>(data);
  if (self->next_ >= self->lines_.size() || !buf || max <= 0) return 0;
  const std::string& line = self->lines_[self->next_++];
  const std::size_t n = std::min(line.size(), static_cast<std::size_t>(max - 1));
  std::memcpy(buf, line.data(), n);
  buf[n] = '\0';
  return static_cast<int>(n + 1);
}

LineWriter::LineWriter() {
  state_.writeData = this;
  state_.write = &LineWriter::write;
}

void LineWriter::write(void* data, const char* buf, int len) {
  auto* self = static_cast<LineWriter*>(data);
  if (!buf || len <= 0) {
    self->faults_.push_back("write with no text or length " + std::to_string(len));
    return;
  }
  const std::size_t limit = static_cast<std::size_t>(len);
  const std::size_t text = strnlen(buf, limit);
  if (text + 1 != limit)
    self->faults_.push_back("line of " + std::to_string(text) + " bytes written with length " + std::to_string(len));
  self->lines_.emplace_back(buf, text);
}

}  // namespace simhost
