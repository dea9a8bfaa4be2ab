/*
 * Draws a one-line bar by sending a carriage return and overwriting the line, and only while
 * enabled. update redraws only when the whole percentage changes, and after the first draw no more
 * than once every 100 ms. finish draws the full bar and ends the line, and the destructor ends a
 * line that was drawn but never finished. render is static and pure, so its layout can be checked
 * without a stream.
 */
#include "player/progress_bar.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <algorithm>

namespace flexhost {
namespace {

#ifdef _WIN32

// Whether the stream is a terminal decides the delegating constructor's enabled flag.
bool isTerminal(std::FILE* stream) { return ::_isatty(::_fileno(stream)) != 0; }

int terminalWidth(std::FILE* stream) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  const HANDLE console = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
  // A failed query, such as on a redirected handle, falls back to 80 columns.
  if (GetConsoleScreenBufferInfo(console, &info) && info.dwSize.X > 0) return info.dwSize.X;
  return 80;
}

#else

bool isTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) != 0; }

int terminalWidth(std::FILE* stream) {
  winsize size{};
  if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

#endif

// Done is clamped to total, and an empty total counts as complete rather than dividing by zero.
// For example, 5 of 12 gives 500 / 12 = 41.
int percentOf(std::uint64_t done, std::uint64_t total) {
  if (total == 0) return 100;
  return static_cast<int>(std::min<std::uint64_t>(done, total) * 100 / total);
}

}  // namespace

ProgressBar::ProgressBar(std::string label, std::uint64_t total, std::FILE* stream)
    : ProgressBar(std::move(label), total, stream, isTerminal(stream), isTerminal(stream) ? terminalWidth(stream) : 80) {}

ProgressBar::ProgressBar(std::string label, std::uint64_t total, std::FILE* stream, bool enabled, int width)
    : label_(std::move(label)), total_(total), stream_(stream), enabled_(enabled), width_(width) {}

ProgressBar::~ProgressBar() {
  // A bar cut short (an error) still ends its line so the message starts clean.
  if (enabled_ && !finished_ && shownPercent_ >= 0) {
    std::fputc('\n', stream_);
    std::fflush(stream_);
  }
}

void ProgressBar::update(std::uint64_t done) {
  if (!enabled_ || finished_) return;
  const int percent = percentOf(done, total_);
  const auto now = std::chrono::steady_clock::now();
  if (percent == shownPercent_) return;
  // The first draw (shownPercent_ is -1) is never held back. A percentage skipped by the 100 ms
  // wait shows only at a later update, or at finish.
  if (shownPercent_ >= 0 && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  draw(done);
}

void ProgressBar::finish() {
  if (!enabled_ || finished_) return;
  // Drawing with total_ makes the final line read 100% whatever the last update was.
  draw(total_);
  std::fputc('\n', stream_);
  std::fflush(stream_);
  finished_ = true;
}

void ProgressBar::draw(std::uint64_t done) {
  shownPercent_ = percentOf(done, total_);
  const std::string line = render(label_, done, total_, width_);
  std::fputc('\r', stream_);
  std::fputs(line.c_str(), stream_);
  std::fflush(stream_);
}

std::string ProgressBar::render(const std::string& label, std::uint64_t done, std::uint64_t total, int width) {
  done = std::min(done, total);
  const std::string counts = " " + std::to_string(done) + "/" + std::to_string(total);
  const int percent = percentOf(done, total);
  const std::string percentText = " " + std::to_string(percent) + "%";
  // label [#####.....] 42% 5/12, the bar taking what is left of the line.
  const int fixed = static_cast<int>(label.size() + percentText.size() + counts.size()) + 3;
  // One column is left free so the line does not wrap, and the bar never drops below 10. For
  // example, width 80 with label "frames", " 41%" and " 5/12" gives fixed = 18, a bar of 61 and 61
  // * 41 / 100 = 25 filled.
  const int barWidth = std::max(width - 1 - fixed, 10);
  const int filled = barWidth * percent / 100;
  std::string line = label + " [";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(barWidth - filled), '.');
  line += "]" + percentText + counts;
  return line;
}

}  // namespace flexhost
