/*
 * Works out a channel's value. With no keys, the base value answers every time, and a pending edit
 * counts only at the current time. Otherwise keys are interpolated linearly and hold the first or
 * last key's value outside their range.
 */
#include "simhost/channel.h"

#include <iterator>

namespace simhost {

double Channel::value(double time, double currentTime) const {
  if (keys_.empty()) return base_;
  if (pending_ && time == currentTime) return *pending_;
  return interpolate(time);
}

void Channel::edit(double value) {
  if (keys_.empty())
    base_ = value;
  else
    pending_ = value;
}

double Channel::interpolate(double time) const {
  auto after = keys_.lower_bound(time);
  if (after == keys_.end()) return std::prev(after)->second;
  if (after->first == time || after == keys_.begin()) return after->second;
  auto before = std::prev(after);
  // Keys 0→2 and 10→4 at time 3 give u = 0.3, so the value is 2.6.
  const double u = (time - before->first) / (after->first - before->first);
  return before->second + (after->second - before->second) * u;
}

}  // namespace simhost
