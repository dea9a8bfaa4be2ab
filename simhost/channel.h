#pragma once
// One animated value of an item (a position, rotation or scale component).

#include <map>
#include <optional>

namespace simhost {

// Keys interpolate linearly and hold constant outside their range. An edit
// made without a key lasts until the current time changes ("pending"),
// unless the channel has no keys at all, in which case it is the value.
class Channel {
 public:
  explicit Channel(double value = 0.0) : base_(value) {}

  // Value at a time; the pending edit counts only at the current time.
  double value(double time, double currentTime) const;
  // A user edit at the current time.
  void edit(double value);
  void setKey(double time, double value) { keys_[time] = value; }
  bool removeKey(double time) { return keys_.erase(time) > 0; }
  void dropPending() { pending_.reset(); }
  bool hasPending() const { return pending_.has_value(); }

  const std::map<double, double>& keys() const { return keys_; }
  double base() const { return base_; }
  void setBase(double v) { base_ = v; }

 private:
  double interpolate(double time) const;
  std::map<double, double> keys_;
  double base_;
  std::optional<double> pending_;
};

}  // namespace simhost
