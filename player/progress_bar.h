#pragma once
// A one-line progress bar for long runs, drawn on standard error only when
// that is a terminal, so logs and pipes stay clean.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace flexhost {

class ProgressBar {
 public:
  // Draws only when `stream` is a terminal.
  ProgressBar(std::string label, std::uint64_t total, std::FILE* stream = stderr);
  // Draws on `stream` when `enabled`, whatever it is (for tests and callers
  // that have decided themselves).
  ProgressBar(std::string label, std::uint64_t total, std::FILE* stream, bool enabled, int width);
  ~ProgressBar();  // finishes the line if drawn
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  bool enabled() const { return enabled_; }

  // Redraws when the shown percentage changes, at most a few times a second.
  void update(std::uint64_t done);
  // Draws 100 % and ends the line.
  void finish();

  // The line as drawn for `done` of `total` in `width` columns.
  static std::string render(const std::string& label, std::uint64_t done, std::uint64_t total, int width);

 private:
  void draw(std::uint64_t done);

  std::string label_;
  std::uint64_t total_;
  std::FILE* stream_;
  bool enabled_;
  int width_;
  bool finished_ = false;
  int shownPercent_ = -1;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace flexhost
