/*
 * Supplies CustomControl's shared drawing steps: redraw renders then copies, refresh and onDraw
 * only copy, and while shown_ is false nothing is copied except by setShown, which always copies.
 */
#include "panel/custom_control.h"

void CustomControl::redraw() {
  render();
  if (shown_) copyToPanel();
}

void CustomControl::refresh() {
  if (shown_) copyToPanel();
}

void CustomControl::setShown(bool shown) {
  shown_ = shown;
  render();
  copyToPanel();
}

void CustomControl::onDraw(int) {
  if (shown_ && isVisible()) copyToPanel();
}

void CustomControl::finishCreation() {
  setPosition(describedX_, describedY_);
  if (state_ == STATE_GHOSTED) setEnabled(false);
  else if (state_ == STATE_HIDDEN) setVisible(false);
  if ((flags_ & CONTROL_KEEP_BOUND) != 0) setValue(nullptr);
}

bool CustomControl::beginRender(RasterCanvas& canvas) const {
  canvas.eraseAll();
  return shown_ && isVisible();
}
