/*
 * Builds a sunken bar from a description and keeps its picture in three canvases: the label, the
 * background with its border and shadowed caption, and the fill with its solid box and caption.
 * place sizes the rectangles and canvases once at create, and render draws all three. copyToPanel
 * puts the label and background on the panel but only as many fill columns as the fraction covers.
 * start sets the count, maximum and step; each step then copies just the columns gained since the
 * last one, tracked in drawnWidth_.
 */
#include "panel/controls/progress_bar_control.h"

#include <algorithm>
#include <cstring>
#include <new>

bool ProgressBarControl::create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) {
  if (desc == nullptr) return false;
  applyDescription(*desc);
  keepPanel(panelServices, panel);
  const LWRasterFuncs* rasters = lookUpRasterServices(desc->words[0].global);
  labelCanvas_.setServices(rasters);
  backgroundCanvas_.setServices(rasters);
  fillCanvas_.setServices(rasters);
  label_ = desc->label != nullptr ? desc->label : "";
  if (label_.size() > static_cast<std::size_t>(kLabelLimit)) label_.resize(kLabelLimit);
  if (width_ == 0) width_ = kDefaultWidth;
  if (height_ == 0) height_ = kDefaultHeight;
  barWidth_ = static_cast<int>(desc->words[1].number);
  // With no width given, the bar takes what the label leaves: a 100-wide control with a 40-pixel
  // label gets a 50-pixel bar.
  if (barWidth_ == 0) barWidth_ = width_ - draw_.textWidth(label_.c_str()) - 10;
  barHeight_ = static_cast<int>(desc->words[2].number);
  if (barHeight_ == 0) barHeight_ = height_;
  caption_ = static_cast<const char*>(desc->words[3].pointer);
  align_ = static_cast<int>(desc->words[4].number);
  // The rectangles and canvases must exist before the first render, so place comes ahead of the
  // redraw.
  place();
  finishCreation();
  redraw();
  return true;
}

void ProgressBarControl::place() {
  const int h = height_;
  // The label area reaches 12 pixels past its text; without a label it is empty and the bar starts
  // at the control's left edge.
  labelRect_ = label_.empty() ? PixelRect{} : PixelRect{2, 2, draw_.textWidth(label_.c_str()) + 12, h - 2};
  const int left = label_.empty() ? 0 : labelRect_.right;
  // Centres the bar vertically: a height of 27 with a 15-pixel bar puts its top at 6.
  const int top = (h - barHeight_) / 2;
  barRect_ = PixelRect{left, top, left + barWidth_, top + barHeight_};
  // The fill sits one pixel inside the border. A bar narrower or lower than 2 pixels would give a
  // negative size, so those edges are pulled back to zero width or height.
  innerRect_ = PixelRect{left + 1, top + 1, left + barWidth_ - 1, top + barHeight_ - 1};
  if (innerRect_.right < innerRect_.left) innerRect_.right = innerRect_.left;
  if (innerRect_.bottom < innerRect_.top) innerRect_.bottom = innerRect_.top;
  labelCanvas_.create(labelRect_);
  backgroundCanvas_.create(barRect_.right > barRect_.left ? barRect_.width() : 0, barRect_.height());
  fillCanvas_.create(innerRect_);
}

// ---------------------------------------------------------------- value and state

bool ProgressBarControl::getValue(void* destination) {
  // A null destination writes to the bound value_ instead; false when neither exists.
  void* target = destination != nullptr ? destination : value_;
  if (target == nullptr) return false;
  std::memcpy(target, &current_, sizeof current_);
  return true;
}

bool ProgressBarControl::setValue(const void* source) {
  const void* from = source != nullptr ? source : value_;
  if (from == nullptr) return false;
  std::memcpy(&current_, from, sizeof current_);
  redraw();
  return true;
}

void ProgressBarControl::setVisible(bool visible) {
  CustomControl::setVisible(visible);
  redraw();
}

void ProgressBarControl::setEnabled(bool enabled) {
  CustomControl::setEnabled(enabled);
  redraw();
}

void ProgressBarControl::setPosition(int x, int y) {
  CustomControl::setPosition(x, y);
  redraw();
}

// ---------------------------------------------------------------- progress

// A maximum of 0 or below (an object without points, a saved count of 0)
// shows an empty bar rather than dividing by it.
double ProgressBarControl::fractionOf(int current) const {
  return maximum_ > 0 ? static_cast<double>(current) / maximum_ : 0.0;
}

int ProgressBarControl::fillWidth() const {
  // Truncates, then clamps: an inner width of 98 at fraction 0.5 gives 49 columns, and a count
  // past the maximum still fills at most 98.
  return std::clamp(static_cast<int>(innerRect_.width() * fraction_), 0, innerRect_.width());
}

void ProgressBarControl::start(int current, int maximum, int step) {
  current_ = current;
  maximum_ = maximum;
  step_ = step;
  fraction_ = fractionOf(current_);
  drawnWidth_ = 0;
  redraw();
}

void ProgressBarControl::step() {
  current_ += step_;
  fraction_ = fractionOf(current_);
  // The fraction follows the count, but past the maximum nothing more is copied and drawnWidth_
  // stays where it was.
  if (maximum_ <= 0 || current_ > maximum_) return;
  const int now = fillWidth();
  if (now == drawnWidth_) return;
  const int before = drawnWidth_;
  drawnWidth_ = now;
  // drawnWidth_ advances even when nothing is copied; a fill that shrinks copies nothing here.
  if (!shown_ || !isEnabled() || now < before) return;
  // Copies only the columns from before to now: with before 20 and now 23, three columns starting
  // 20 pixels into the inner area.
  fillCanvas_.blit(before, 0, draw_.panel, x_ + innerRect_.left + before, y_ + innerRect_.top, now - before,
                   innerRect_.height());
}

// The background carries the caption's shadow, so both are rendered again.
void ProgressBarControl::setCaption(const char* text, bool show) {
  caption_ = text;
  render();
  if (show && shown_) copyToPanel();
}

// ---------------------------------------------------------------- drawing

void ProgressBarControl::captionPosition(int& x, int& y) const {
  const int innerWidth = innerRect_.width();
  const int textWidth = draw_.textWidth(caption_);
  // Left alignment keeps 4 pixels from the inner edge. With an inner width of 98 and a 40-pixel
  // caption, centre gives 29 and right gives 54.
  x = 4;
  if (align_ == CAPTION_CENTER) x = (innerWidth - textWidth) / 2;
  else if (align_ == CAPTION_RIGHT) x = innerWidth - textWidth - 4;
  y = (innerRect_.height() - draw_.textHeight()) / 2;
}

void ProgressBarControl::render() {
  if (beginRender(labelCanvas_) && !label_.empty()) {
    const int y = labelRect_.height() / 2 - draw_.textHeight() / 2 + 2;
    if (ghosted()) labelCanvas_.shadowedText(label_.c_str(), 4, y);
    else labelCanvas_.text(label_.c_str(), LWP_NORMAL, 4, y);
  }
  const bool hasCaption = caption_ != nullptr && caption_[0] != '\0';
  int cx = 0, cy = 0;
  if (hasCaption) captionPosition(cx, cy);
  if (beginRender(backgroundCanvas_)) {
    backgroundCanvas_.borderAll(1);
    // Inner coordinates are one pixel in from the background's.
    if (hasCaption) backgroundCanvas_.shadowedText(caption_, cx + 1, cy + 1);
  }
  if (beginRender(fillCanvas_)) {
    // The fill canvas holds the whole filled bar with its caption. copyToPanel shows only its left
    // part, so the caption appears in fill style where the fill has passed and as the shadowed
    // copy elsewhere.
    fillCanvas_.boxAll(LWP_FILL);
    if (hasCaption) fillCanvas_.text(caption_, LWP_NORMAL, cx, cy);
  }
}

void ProgressBarControl::copyToPanel() {
  const LWPanelID panel = draw_.panel;
  if (labelRect_.width() > 0) labelCanvas_.blit(panel, x_ + labelRect_.left, y_ + labelRect_.top);
  backgroundCanvas_.blit(panel, x_ + barRect_.left, y_ + barRect_.top);
  // A disabled bar shows only the background, without fill.
  if (isEnabled()) {
    const int filled = fillWidth();
    if (filled > 0) fillCanvas_.blit(0, 0, panel, x_ + innerRect_.left, y_ + innerRect_.top, filled, innerRect_.height());
  }
}

Control* createProgressBarControl(GlobalFunc) { return new (std::nothrow) ProgressBarControl(); }
