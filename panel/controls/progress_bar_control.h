#pragma once
// ProgressBarControl: a sunken bar that fills from the left while a long
// computation runs, with an optional label in front and an optional caption
// inside. The computation drives it (start, step, caption); each step copies
// only the newly filled columns, so stepping once per point costs almost
// nothing.

#include <string>

#include "panel/custom_control.h"
#include "panel/raster_canvas.h"

enum ProgressCaptionAlign : int { CAPTION_LEFT = 0, CAPTION_CENTER = 1, CAPTION_RIGHT = 2 };

class ProgressBarControl : public CustomControl {
 public:
  static constexpr int kDefaultWidth = 100;
  static constexpr int kDefaultHeight = 27;
  static constexpr int kLabelLimit = 27;  // bytes of the label kept

  ProgressBarControl() = default;

  bool create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) override;
  // The current count (an int).
  bool getValue(void* destination) override;
  // Stores the current count and redraws; the fill moves only through start and step.
  bool setValue(const void* source) override;
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;
  void setPosition(int x, int y) override;
  int labelWidth() const override { return labelRect_.width() + 2; }

  // Begins a run: the fill shows current / maximum (nothing for a maximum of 0 or below).
  void start(int current, int maximum, int step);
  // Advances by the step and copies the newly filled columns, if any.
  void step();
  // The caption inside the bar; the text is not copied, its owner keeps it alive.
  void setCaption(const char* text, bool show);

  int current() const { return current_; }
  int maximum() const { return maximum_; }
  double fraction() const { return fraction_; }
  int drawnWidth() const { return drawnWidth_; }
  const PixelRect& barRect() const { return barRect_; }
  const PixelRect& innerRect() const { return innerRect_; }
  const PixelRect& labelRect() const { return labelRect_; }

 protected:
  void render() override;
  void copyToPanel() override;

 private:
  void place();
  // Columns of the fill that the fraction covers, within the inner width.
  int fillWidth() const;
  double fractionOf(int current) const;
  // Where the caption's top left stands inside the bar.
  void captionPosition(int& x, int& y) const;

  std::string label_;
  int barWidth_ = 0;
  int barHeight_ = 0;
  const char* caption_ = nullptr;
  int align_ = CAPTION_LEFT;
  int current_ = 0;
  int maximum_ = 100;
  int step_ = 1;
  double fraction_ = 0.0;
  int drawnWidth_ = 0;
  PixelRect labelRect_, barRect_, innerRect_;
  RasterCanvas labelCanvas_, backgroundCanvas_, fillCanvas_;
};

// Registry creator.
Control* createProgressBarControl(GlobalFunc global);
