/*
 * Keeps the timeline's current frame within [first, last] and measures the presenting rate over a
 * one-second sliding window of timestamps.
 */
#include "viewer/playback.h"

#include <algorithm>

namespace flexhost {

// A last below first is raised to first, so the range always holds at least one frame.
Playback::Playback(int first, int last) : first_(first), last_(std::max(first, last)), frame_(first) {}

int Playback::wrap(int frame) const {
  const int count = last_ - first_ + 1;
  // Adding count before the second modulo keeps negative offsets in range; with range 1..10, frame
  // 0 gives 9, so frame 10.
  const int offset = ((frame - first_) % count + count) % count;
  return first_ + offset;
}

void Playback::step(int by) {
  playing_ = false;
  frame_ = wrap(frame_ + by);
}

void Playback::scrub(int frame) {
  playing_ = false;
  frame_ = std::clamp(frame, first_, last_);
}

int Playback::advance() {
  if (playing_) frame_ = wrap(frame_ + 1);
  return frame_;
}

namespace {
constexpr std::uint64_t kWindowMs = 1000;
}

void FpsCounter::presented(std::uint64_t milliseconds) {
  times_.push_back(milliseconds);
  while (!times_.empty() && times_.front() + kWindowMs <= milliseconds) times_.pop_front();
}

double FpsCounter::perSecond() const {
  if (times_.size() < 2) return 0.0;
  const std::uint64_t span = times_.back() - times_.front();
  if (span == 0) return 0.0;
  // n frames span n - 1 intervals.
  return static_cast<double>(times_.size() - 1) * 1000.0 / static_cast<double>(span);
}

}  // namespace flexhost
