#pragma once
// StaticTextControl: a one-line label, as a parameter control shows in front
// of its fields. It raises no events.

#include <string>

#include "panel/custom_control.h"
#include "panel/raster_canvas.h"

class StaticTextControl : public CustomControl {
 public:
  static constexpr int kHeight = 27;
  static constexpr int kMaxTextBytes = 255;

  StaticTextControl() = default;
  // Built directly, without a description: measures the text and makes the canvas.
  StaticTextControl(const LWPanelFuncs* panelServices, LWPanelID panel, const char* text, GlobalFunc global);

  // Takes id, type code, the label as the text and the global lookup (word 16).
  bool create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) override;
  // Copies the text into destination, a buffer of at least 256 bytes.
  bool getValue(void* destination) override;
  // Takes the text from source (cut to 255 bytes); shown at the next redraw.
  bool setValue(const void* source) override;
  void setPosition(int x, int y) override;
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;
  int labelWidth() const override { return width_ + kLabelGap; }
  // Moves the text's top within the control (7 unless told), so a composite
  // can line it up with the text of the control beside it; kept where the
  // whole line of text fits in the control's height.
  void setTextTop(int top);
  int textTop() const { return textTop_; }

  const std::string& text() const { return text_; }

 protected:
  void render() override;
  void copyToPanel() override { canvas_.blit(draw_.panel, x_, y_); }

 private:
  static constexpr int kLabelGap = 6;
  static constexpr int kTextX = 0;
  static constexpr int kTextY = 7;

  void build(const LWPanelFuncs* panelServices, LWPanelID panel, const char* text, GlobalFunc global);

  std::string text_;
  int textTop_ = kTextY;
  RasterCanvas canvas_;
};
