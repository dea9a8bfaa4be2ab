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

void CustomControl::applyDescription(const ControlDesc& desc) {
  id_ = desc.id;
  typeCode_ = desc.typeCode;
  value_ = desc.value;
  flags_ = desc.flags;
  width_ = desc.width;
  height_ = desc.height;
  state_ = desc.initialState;
  layoutFlags_ = desc.layoutFlags;
  describedX_ = desc.x;
  describedY_ = desc.y;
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
