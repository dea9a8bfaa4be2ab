#pragma once
// One of the host's own controls on a panel ("NumControl", "ChoiceControl",
// ...): the LWControl record the module holds, its place and label, its
// state flags (ghosted, hidden), a real value, and its event callback, which
// the host raises when scripted input changes the control.
//
// A control is drawn into its panel's framebuffer as a label (right-aligned
// in the label area) and a field; each family of controls paints its own
// field and answers input in its own file.

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "lwsdk/lw_panel.h"
#include "simhost/pixel_buffer.h"

namespace simhost {

class Panel;

// What a control's value is, as the host keeps it.
enum class ValueShape { None, Int, Int3, Real, Real3, Text };

// Standard geometry of host controls.
inline constexpr int kRowHeight = 19;  // height of one field row
inline constexpr int kLabelGap = 8;    // label width = text width + this, for a non-empty label
inline constexpr int kMaxControlSide = 4096;
inline constexpr int kMaxPosition = 1 << 20;  // keeps position + size far from overflow

class HostControl {
 public:
  HostControl(Panel& panel, std::string typeName, ValueShape shape, const char* label);
  virtual ~HostControl() = default;
  HostControl(const HostControl&) = delete;
  HostControl& operator=(const HostControl&) = delete;

  // The record the module holds; its host member points back here. Records
  // outlive their controls (PanelService keeps them), so a module call on a
  // control of a destroyed panel is caught and logged instead of reading freed memory.
  LWControl* record() { return record_; }
  static HostControl* of(LWControl* control) { return static_cast<HostControl*>(control->priv_data); }

  // --- what tests read ---
  const std::string& typeName() const { return typeName_; }
  std::string label() const;                       // UTF-8
  const std::string& rawLabel() const { return label_; }  // code page 932, as given
  Panel& panel() const { return panel_; }
  Rect bounds() const { return {x_, y_, labelWidth_ + fieldWidth_, fieldHeight_}; }
  Rect field() const { return {x_ + labelWidth_, y_, fieldWidth_, fieldHeight_}; }
  int flags() const { return flags_; }
  bool ghosted() const { return (flags_ & LWCTLF_GHOST) != 0; }
  bool hidden() const { return (flags_ & LWCTLF_HIDDEN) != 0; }
  ValueShape shape() const { return shape_; }
  double number(int i = 0) const { return numbers_[static_cast<std::size_t>(i)]; }
  int integer(int i = 0) const { return static_cast<int>(numbers_[static_cast<std::size_t>(i)]); }
  const std::string& text() const { return text_; }  // code page 932
  int eventsRaised() const { return events_; }
  void* userData() const { return userData_; }
  // Where a click reaches entry i (a choice, a popup's menu row, a list row), in panel coordinates.
  virtual Rect entryRect(int /*entry*/) const { return field(); }
  virtual bool takesText() const { return false; }  // typing goes here once focused
  // Where a click starts typing into component i (a vector's row; a slider's number).
  virtual Rect typingRect(int component) const { return entryRect(component); }
  // True for controls whose entries exist only in a menu opened by a click.
  virtual bool opensMenu() const { return false; }

  // --- the record's functions ---
  void draw(int mode);
  void get(int attribute, LWValue* value);
  void set(int attribute, const LWValue* value);

  // --- painting ---
  // Paints the whole control (label and field) as its flags say; nothing when hidden.
  void paint(PixelBuffer& target) const;
  // Only while the panel is open: the framebuffer changes when the window shows.
  void repaint();

  // --- input from the panel (panel coordinates); accepting only when shown and not ghosted ---
  virtual void press(int /*x*/, int /*y*/, int /*mouseFlags*/) {}
  virtual void dragTo(int /*x*/, int /*y*/, int /*mouseFlags*/) {}
  virtual void release(int /*x*/, int /*y*/, int /*mouseFlags*/) {}
  // Keys while the control has the text focus; false when the key is not for it.
  virtual bool key(int /*code*/) { return false; }
  // Text typed while focused (code page 932 bytes).
  virtual void typeText(const std::string& /*cp932*/) {}
  // Focus arrives (from a click or attribute 21) or leaves (commit).
  virtual void focus(bool /*gained*/) {}
  // The window goes away while typing: the edit is dropped without a commit or an event.
  virtual void abandon() {}
  // An open menu of this control: its rectangle and a press in it; false when it has none.
  virtual Rect menuRect() const { return {}; }
  virtual void paintMenu(PixelBuffer& /*target*/) const {}
  virtual void menuPress(int /*x*/, int /*y*/) {}

  void raiseEvent();

 protected:
  virtual void paintField(PixelBuffer& target, Rect field, bool ghosted) const = 0;
  // Values by shape; families with other storage override.
  virtual void getValue(LWValue* value);
  virtual void setValue(const LWValue* value);
  void fault(const std::string& what) const;
  // Sizes from descriptor words are limited, so a stray word cannot ask for a giant framebuffer.
  void setFieldSize(int w, int h) {
    fieldWidth_ = std::clamp(w, 0, kMaxControlSide);
    fieldHeight_ = std::clamp(h, 0, kMaxControlSide);
  }

  std::array<double, 3> numbers_{};
  std::string text_;
  int textLimit_ = 0;  // text kinds: buffer size in bytes (at most textLimit_ - 1 characters kept)
  int labelWidth_ = 0;

 private:
  Panel& panel_;
  LWControl* record_;
  std::string typeName_;
  ValueShape shape_;
  std::string label_;
  int x_ = 0, y_ = 0;
  int fieldWidth_ = 60, fieldHeight_ = kRowHeight;
  int flags_ = 0;
  LWCtlEventFunc event_ = nullptr;
  void* userData_ = nullptr;
  int events_ = 0;
};

// Host text to code points (UTF-8 in, for the host's own texts).
std::u32string fromUtf8(const std::string& text);

}  // namespace simhost
