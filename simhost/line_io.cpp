#include "simhost/line_io.h"

#include <algorithm>
#include <cstring>

namespace simhost {

LineReader::LineReader(std::vector<std::string> lines) : lines_(std::move(lines)) {
  state_.ioMode = LWIO_ASCII;
  state_.readData = this;
  state_.read = &LineReader::read;
}

int LineReader::read(void* data, char* buf, int len) {
  auto* self = static_cast<LineReader*>(data);
  self->askedLength_ = len;
  if (self->next_ >= self->lines_.size()) {
    if (self->endAnswered_) ++self->readsAfterEnd_;
    self->endAnswered_ = true;
    return -1;
  }
  if (!buf || len <= 0) return 0;
  const std::string& line = self->lines_[self->next_];
  const std::size_t n = std::min(line.size() - self->served_, static_cast<std::size_t>(len));
  std::memcpy(buf, line.data() + self->served_, n);
  self->served_ += n;
  if (self->served_ == line.size()) {
    ++self->next_;
    self->served_ = 0;
  }
  return static_cast<int>(n);
}

LineReader* LineReader::of(const LWLoadState* state) {
  return state != nullptr && state->read == &LineReader::read ? static_cast<LineReader*>(state->readData) : nullptr;
}

bool LineReader::wholeLine(std::string& line) {
  line.clear();
  if (next_ >= lines_.size()) {
    if (endAnswered_) ++readsAfterEnd_;
    endAnswered_ = true;
    return false;
  }
  line = lines_[next_].substr(served_);
  ++next_;
  served_ = 0;
  return true;
}

LineWriter::LineWriter() {
  state_.ioMode = LWIO_ASCII;
  state_.writeData = this;
  state_.write = &LineWriter::write;
}

void LineWriter::write(void* data, const char* buf, int len) {
  auto* self = static_cast<LineWriter*>(data);
  if (!buf) {
    self->faults_.push_back("write with no text");
    return;
  }
  // The host takes the text up to its zero whatever len says.
  const std::size_t text = std::strlen(buf);
  if (len <= 0 || text + 1 != static_cast<std::size_t>(len))
    self->faults_.push_back("line of " + std::to_string(text) + " bytes written with length " + std::to_string(len));
  self->lines_.emplace_back(buf, text);
}

bool readWholeLine(const LWLoadState* ls, std::string& line) {
  line.clear();
  if (LineReader* own = LineReader::of(ls)) return own->wholeLine(line);
  if (!ls || !ls->read) return false;
  char buf[256];
  for (;;) {
    const int n = ls->read(ls->readData, buf, static_cast<int>(sizeof buf));
    if (n < 0) return !line.empty();
    line.append(buf, static_cast<std::size_t>(std::min<int>(n, static_cast<int>(sizeof buf))));
    if (n < static_cast<int>(sizeof buf)) return true;
  }
}

}  // namespace simhost
