#pragma once
// CustomControl: the base of every self-drawn control. It gives the common
// operations their plain meaning and fixes the drawing pattern: a control
// renders into its canvases when it changes (render) and puts them on the
// panel (copyToPanel) whenever the panel or the control needs painting.

#include "panel/clamp.h"
#include "panel/control.h"
#include "panel/control_draw_context.h"
#include "panel/raster_canvas.h"

class CustomControl : public Control {
 public:
  LWControl* nativeControl() override { return nullptr; }
  // Nothing to copy; false only when there is neither an argument nor a bound variable.
  bool getValue(void* destination) override { return destination != nullptr || value_ != nullptr; }
  bool setValue(const void* source) override { return source != nullptr || value_ != nullptr; }

  int x() const override { return x_; }
  int y() const override { return y_; }
  void setPosition(int x, int y) override {
    x_ = x;
    y_ = y;
  }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void setSize(int width, int height) override {
    width_ = width;
    height_ = height;
  }
  // One state word serves both: showing also enables, enabling also shows.
  void setVisible(bool visible) override { state_ = visible ? STATE_NORMAL : STATE_HIDDEN; }
  void setEnabled(bool enabled) override { state_ = enabled ? STATE_NORMAL : STATE_GHOSTED; }
  bool isVisible() const override { return state_ == STATE_NORMAL || state_ == STATE_GHOSTED; }
  bool isEnabled() const override { return state_ == STATE_NORMAL; }

  // Render, then put on the panel while the control's page is shown.
  void redraw() override;
  // The cached image again, without rendering.
  void refresh() override;
  int labelWidth() const override { return 0; }
  void activate() override {}
  // A control whose page is hidden renders an erased canvas and copies it, so
  // its area is blanked.
  void setShown(bool shown) override;
  bool isShown() const override { return shown_; }
  void attachGroups(const std::vector<ControlGroup>*) override {}
  void setEventHandler(EventHandler handler, void* userData) override {
    handler_ = handler;
    handlerData_ = userData;
  }
  // The panel's own repaint: copy, never render.
  void onDraw(int mode) override;
  int onMouseButton(int, int, int) override { return 0; }
  int onMouseMove(int, int, int) override { return 0; }
  int onKey(int, int) override { return 0; }
  void onNewTime(LWFrame, LWTime) override {}

 protected:
  // Moves to the described position, applies the initial state and, under
  // CONTROL_KEEP_BOUND, takes the bound variable's value.
  void finishCreation();
  // Keeps the panel the control lives on.
  void keepPanel(const LWPanelFuncs* services, LWPanelID panel) { draw_ = ControlDrawContext::of(services, panel); }

  int clampInt(int value) const { return clampValue(value, flags_, minimum_.integer, maximum_.integer); }
  double clampReal(double value) const { return clampValue(value, flags_, minimum_.real, maximum_.real); }

  bool ghosted() const { return state_ == STATE_GHOSTED; }
  // Erases the canvas; true when the control should go on to draw its content.
  bool beginRender(RasterCanvas& canvas) const;
  // Calls the event handler, when there is one, with the control's event record.
  void raise(void* eventRecord) {
    if (handler_ != nullptr) handler_(this, handlerData_, eventRecord);
  }

  // Draws the control's image into its canvases.
  virtual void render() {}
  // Copies the canvases to the control's place on the panel.
  virtual void copyToPanel() {}

  ControlDrawContext draw_;
};
