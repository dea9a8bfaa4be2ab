#pragma once
// ParameterControl: edits one animatable host parameter kept by its owner in
// a ParameterRecord. A row of children: the label, a value field chosen by
// the parameter's value type, a key navigator, and "E" and "T" buttons that
// give the parameter an envelope or a texture and open the host's editors.
// It shows the value at the scene's current time, ghosts the value field on
// envelope frames without a key, writes edits into the keys at the current
// frame, and follows the host's parameter events while it exists.
//
// A value type or vector flag that no field serves (a vector percentage or
// angle, or types from an old scene file) leaves the control without a value
// field; everything else works as usual.

#include <memory>

#include "host/host_clock.h"
#include "lwsdk/lw_vparm.h"
#include "host/parameter_record.h"
#include "panel/controls/button_control.h"
#include "panel/controls/key_navigator_control.h"
#include "panel/controls/static_text_control.h"
#include "panel/custom_control.h"

// Kind of the event record: the user edited the value. Kinds 0 to 4 are the
// host's parameter event codes passed on.
inline constexpr int PARAMETER_EDITED = 108;

struct ParameterEvent {
  int kind = 0;
  double* values = nullptr;  // the control's current values (one, or three for a vector)
  int extra = 0;             // the host's event value for code 2
};

// Word 18 of the description.
enum ParameterOptions : int {
  PARAMETER_KEY_NAVIGATOR = 0x01,  // show the key navigator when the parameter may carry an envelope
};

class ParameterControl : public CustomControl {
 public:
  // Child ids.
  enum Child : int { VALUE_FIELD = 0, NAVIGATOR = 1, ENVELOPE_BUTTON = 2, TEXTURE_BUTTON = 3 };
  static constexpr int kMaxLabelBytes = 255;
  static constexpr int kEditorButtonSize = 19;

  ParameterControl() = default;
  ~ParameterControl() override;

  bool create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) override;
  bool getValue(void* destination) override;
  bool setValue(const void* source) override;
  int x() const override;
  int y() const override;
  void setPosition(int x, int y) override;
  int width() const override;
  int height() const override;
  void setSize(int, int) override {}
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;
  void redraw() override;
  void refresh() override;
  int labelWidth() const override;
  void activate() override;
  void setShown(bool shown) override;
  void onDraw(int mode) override;
  int onMouseButton(int flags, int x, int y) override;
  int onMouseMove(int flags, int x, int y) override;
  int onKey(int qualifiers, int key) override;
  void onNewTime(LWFrame frame, LWTime time) override;

  // Children; null where none was built.
  Control* valueField() const { return field_.get(); }
  KeyNavigatorControl* navigator() const { return navigator_.get(); }
  ButtonControl* envelopeButton() const { return envelopeButton_.get(); }
  ButtonControl* textureButton() const { return textureButton_.get(); }
  StaticTextControl* label() const { return label_.get(); }
  const ParameterEvent& event() const { return event_; }
  const double* values() const { return values_; }

 private:
  int components() const { return record_ != nullptr && record_->types().vectorFlag ? 3 : 1; }
  bool parameterReady() const { return vparm_ != nullptr && record_ != nullptr && record_->handle() != nullptr; }
  LWTime now() const { return hostTime(global_); }
  void buildValueField(GlobalFunc global);
  void readParameter(double* into) const;
  // Value field, field ghosting, navigator and editor buttons from the parameter now.
  void refreshChildren();
  void pushToField(const double* values);
  void readField(double* into);
  void writeKeys(const double* values);
  void toggleState(int bit, bool on);

  // How far the next child stands from a child's left edge: the label's
  // width with the gap a host control keeps after its label, any other
  // child's width.
  int advance(const Control& child) const;
  // Children in row order, skipping those not built.
  template <typename F>
  void forEachChild(F&& f, bool withLabel = true) const;

  static void childEvent(Control* child, void* self, void* eventRecord);
  void onChild(Control* child, const void* eventRecord);
  static int parameterEvent(LWVParmID param, void* self, int event, void* value);
  int onParameterEvent(int event, void* value);

  ParameterRecord* record_ = nullptr;
  const LWVParmFuncs* vparm_ = nullptr;
  const LWEnvelopeFuncs* envelopes_ = nullptr;
  GlobalFunc global_ = nullptr;  // the time is asked for each time
  int valueType_ = 0;
  int options_ = 0;
  std::unique_ptr<StaticTextControl> label_;
  std::unique_ptr<Control> field_;
  std::unique_ptr<KeyNavigatorControl> navigator_;
  std::unique_ptr<ButtonControl> envelopeButton_;
  std::unique_ptr<ButtonControl> textureButton_;
  double values_[3] = {0.0, 0.0, 0.0};
  ParameterEvent event_;
};

// Registry creator.
Control* createParameterControl(GlobalFunc global);
