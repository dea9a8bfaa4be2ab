#pragma once
// A self-contained control for panel tests: a box whose size, label and
// layout come from its description, that records what the panel asks of it,
// and that, registered as the button type, raises its event when pressed
// inside its rectangle.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "panel/control.h"
#include "panel/control_desc.h"
#include "panel/control_registry.h"
#include "panel/standard_control.h"

namespace panel_fake {

// A type code of the tests' own, served only by the tests' registries.
inline constexpr int kBoxCode = 0x200000f0;

class BoxControl : public Control {
 public:
  static inline std::vector<BoxControl*> live;  // in creation order
  static inline int destroyed = 0;

  BoxControl() { live.push_back(this); }
  ~BoxControl() override {
    ++destroyed;
    live.erase(std::find(live.begin(), live.end(), this));
  }

  LWControl* nativeControl() override { return nullptr; }
  bool getValue(void* destination) override {
    if (destination == nullptr) destination = value_;
    if (destination == nullptr) return false;
    std::memcpy(destination, &current, sizeof(int));
    return true;
  }
  bool setValue(const void* source) override {
    if (source == nullptr) source = value_;
    if (source == nullptr) return false;
    std::memcpy(&current, source, sizeof(int));
    return true;
  }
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
    log.push_back("size " + std::to_string(width) + " " + std::to_string(height));
  }
  void setVisible(bool visible) override { state_ = visible ? STATE_NORMAL : STATE_HIDDEN; }
  void setEnabled(bool enabled) override { state_ = enabled ? STATE_NORMAL : STATE_GHOSTED; }
  bool isVisible() const override { return state_ != STATE_HIDDEN; }
  bool isEnabled() const override { return state_ == STATE_NORMAL; }
  void redraw() override {}
  void refresh() override {}
  int labelWidth() const override { return static_cast<int>(label.size()) * 6; }
  void activate() override { log.push_back("activate"); }
  void setShown(bool shown) override { shown_ = shown; }
  bool isShown() const override { return shown_; }
  void attachGroups(const std::vector<ControlGroup>* groups) override { attached = groups; }
  bool create(const LWPanelFuncs*, LWPanelID, const ControlDesc* desc) override {
    id_ = desc->id;
    typeCode_ = desc->typeCode;
    label = desc->label != nullptr ? desc->label : "";
    value_ = desc->value;
    flags_ = desc->flags;
    width_ = desc->width;
    height_ = desc->height;
    state_ = desc->initialState;
    layoutFlags_ = desc->layoutFlags;
    describedX_ = desc->x;
    describedY_ = desc->y;
    global = desc->words[0].global;
    return true;
  }
  void setEventHandler(EventHandler handler, void* userData) override {
    handler_ = handler;
    handlerData_ = userData;
  }
  void onDraw(int mode) override { log.push_back("draw " + std::to_string(mode)); }
  int onMouseButton(int flags, int x, int y) override {
    log.push_back("mouse " + std::to_string(flags) + " " + std::to_string(x) + " " + std::to_string(y));
    const bool inside = x >= x_ && x < x_ + width_ && y >= y_ && y < y_ + height_;
    if (typeCode_ == CONTROL_BUTTON && (flags & LWMOUSE_DOWN) != 0 && inside) {
      raise();
      log.push_back("pressed");  // like a real button, it still uses itself after its event
    }
    return 0;
  }
  int onMouseMove(int flags, int x, int y) override {
    log.push_back("move " + std::to_string(flags) + " " + std::to_string(x) + " " + std::to_string(y));
    return 0;
  }
  int onKey(int qualifiers, int key) override {
    log.push_back("key " + std::to_string(qualifiers) + " " + std::to_string(key));
    return 0;
  }
  void onNewTime(LWFrame, LWTime) override {}

  void raise() {
    if (handler_ != nullptr) handler_(this, handlerData_, &current);
  }

  int current = 0;
  std::string label;
  GlobalFunc global = nullptr;
  const std::vector<ControlGroup>* attached = nullptr;
  std::vector<std::string> log;
};

inline Control* makeBox(GlobalFunc) { return new BoxControl(); }

// Boxes for the tests' own code, buttons, separators and tab strips, and the
// module's standard controls.
inline constexpr ControlRegistry::Entry kBoxTable[] = {
    {CONTROL_BUTTON, makeBox},
    {CONTROL_STANDARD, createStandardControl},
    {CONTROL_TAB_STRIP, makeBox},
    {CONTROL_SEPARATOR, makeBox},
    {kBoxCode, makeBox},
    {0, nullptr},
};

// The same without a button: dialogs of a module built without it.
inline constexpr ControlRegistry::Entry kNoButtonTable[] = {
    {CONTROL_STANDARD, createStandardControl},
    {kBoxCode, makeBox},
    {0, nullptr},
};

}  // namespace panel_fake
