#pragma once
// What binding needs of a progress bar: one step per bound point, and the
// caption cleared once the bar is full.

class BindingProgress {
 public:
  virtual ~BindingProgress() = default;
  virtual void step() = 0;
  virtual int current() const = 0;
  virtual int maximum() const = 0;
  virtual void clearCaption() = 0;  // sets no caption, without redrawing
};

inline void stepBindingProgress(BindingProgress* progress) {
  if (progress == nullptr) {
    return;
  }
  progress->step();
  if (progress->current() == progress->maximum()) {
    progress->clearCaption();
  }
}
