#pragma once
// DragNumberControl: a host number field with a small drag button to its
// right. Dragging the button sideways changes the number by 1 per pixel (an
// integer field) or 0.01 per pixel (a real-number field) and reports every
// step as if the user had typed the value.

#include <memory>

#include "panel/controls/button_control.h"
#include "panel/standard_control.h"

class DragNumberControl : public StandardControl {
 public:
  static constexpr int kButtonSize = 19;
  static constexpr double kRealStep = 0.01;  // per pixel

  // For create from a description.
  DragNumberControl() = default;
  // Built directly: the host field of that standard code with the label, and the button.
  DragNumberControl(const LWPanelFuncs* panelServices, LWPanelID panel, int typeCode, const char* label,
                    GlobalFunc global);
  ~DragNumberControl() override;

  // The standard control's create, then the button with word 16.
  bool create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) override;
  int width() const override;
  void setPosition(int x, int y) override;
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;
  void setShown(bool shown) override;
  void redraw() override;
  void refresh() override;
  void onDraw(int mode) override;
  int onMouseButton(int flags, int x, int y) override;
  int onMouseMove(int flags, int x, int y) override;
  int onKey(int qualifiers, int key) override;

  ButtonControl* button() const { return button_.get(); }

 private:
  void buildButton(const LWPanelFuncs* panelServices, LWPanelID panel, GlobalFunc global);
  static void onDrag(Control* button, void* self, void* eventRecord);

  std::unique_ptr<ButtonControl> button_;
  // The field's value at the press and the value last reported, an int or a
  // double by the field's kind.
  ControlLimit start_{0};
  ControlLimit reported_{0};
};
