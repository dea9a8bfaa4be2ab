#pragma once
// BarProgress: the spline object's progress bar as binding sees it. The
// panel owns one beside its bar and hands it out through bindingProgress, so
// a long first binding fills the bar point by point.

#include "deform/binding_progress.h"
#include "panel/controls/progress_bar_control.h"

class BarProgress : public BindingProgress {
 public:
  // The bar may be null (no panel built yet): every step is then skipped.
  explicit BarProgress(ProgressBarControl* bar = nullptr) : bar_(bar) {}
  void attach(ProgressBarControl* bar) { bar_ = bar; }

  void step() override {
    if (bar_ != nullptr) bar_->step();
  }
  int current() const override { return bar_ != nullptr ? bar_->current() : 0; }
  // -1 without a bar, so that current() never equals it.
  int maximum() const override { return bar_ != nullptr ? bar_->maximum() : -1; }
  void clearCaption() override {
    if (bar_ != nullptr) bar_->setCaption(nullptr, false);
  }

 private:
  ProgressBarControl* bar_;
};
