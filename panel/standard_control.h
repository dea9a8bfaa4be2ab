#pragma once
// StandardControl: one of the host's own controls ("NumControl",
// "FloatControl", "ListBoxControl", ...) behind the Control interface. The host
// draws it and handles its input; this side moves values to and from the
// bound variable with clamping, shows it hidden or ghosted through the host's
// draw modes, answers the host's list and tree questions through the event
// handler, and raises an event when the user changes it.

#include <cstdint>
#include <vector>

#include "lwsdk/lw_panel.h"
#include "lwsdk/lw_types.h"
#include "panel/control.h"
#include "panel/control_desc.h"

struct StandardKind;

// Codes of a data question in StandardEvent::question.
enum StandardQuestionCode : int {
  QUESTION_CHOSEN = 0,      // not a question: a list, popup or tree entry was chosen (first = index or node)
  QUESTION_TEXT = 1,        // name(first), cell(first, second), node info(first; flags in inOut)
  QUESTION_COUNT = 2,       // count(), child count(first)
  QUESTION_COLUMN = 3,      // column width(second) of a multi-column list; child(first, second) of a tree
};

// What a standard control hands its EventHandler: its value after a change
// (at the start, as int, ints, double or doubles), or a list or tree question
// that the handler answers in question.result. The words are pointer-sized so
// that answered texts and tree nodes fit on a 64-bit host.
union StandardEvent {
  int integer;
  int integers[3];
  double real;
  double reals[3];
  struct Question {
    std::intptr_t code;    // StandardQuestionCode
    std::intptr_t first;
    std::intptr_t second;
    std::intptr_t result;  // the answer: a number, a const char* or a node
    std::intptr_t inOut;   // node flags of a tree's node info
  } question;
};

class StandardControl : public Control {
 public:
  // Plain: through the registry; create follows.
  StandardControl() = default;
  // Direct, for composite controls: creates the host control at once from the
  // type code, label, width (word 10), height (word 11) and the six kind words
  // (words 16-21; null for none), without a ControlDesc.
  StandardControl(const LWPanelFuncs* panelServices, LWPanelID panel, int typeCode, const char* label, int width,
                  int height, const ControlWord* kindWords);
  ~StandardControl() override = default;

  LWControl* nativeControl() override { return host_; }
  bool getValue(void* destination) override;
  bool setValue(const void* source) override;
  int x() const override { return hostInt(LWCTL_X); }
  int y() const override { return hostInt(LWCTL_Y); }
  void setPosition(int x, int y) override;
  int width() const override { return hostInt(LWCTL_W); }
  int height() const override;
  void setSize(int, int) override {}  // the host sizes its own controls
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;
  bool isVisible() const override { return state_ == STATE_NORMAL || state_ == STATE_GHOSTED; }
  bool isEnabled() const override { return state_ == STATE_NORMAL; }
  void redraw() override { hostDraw(LWDM_RENDER); }
  void refresh() override { hostDraw(LWDM_REFRESH); }
  int labelWidth() const override { return hostInt(LWCTL_LABELWIDTH); }
  void activate() override;
  void setShown(bool shown) override;
  bool isShown() const override { return shown_; }
  void attachGroups(const std::vector<ControlGroup>*) override {}
  bool create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) override;
  void setEventHandler(EventHandler handler, void* userData) override;
  void onDraw(int) override {}
  int onMouseButton(int, int, int) override { return 0; }
  int onMouseMove(int, int, int) override { return 0; }
  int onKey(int, int) override { return 0; }
  void onNewTime(LWFrame, LWTime) override {}

  // The text buffer of an "EditControl" or "InfoControl" (null for other kinds)
  // and its length in bytes with the terminator.
  const char* text() const { return text_.empty() ? nullptr : text_.data(); }
  int textLength() const { return static_cast<int>(text_.size()); }
  // Where the last getValue or setValue read or wrote.
  const void* lastValueLocation() const { return lastValue_; }

 protected:
  // For controls that make a host control of their own kind: it becomes the
  // one behind this object (its user data and event callback are the caller's).
  void adoptHostControl(LWControl* host) { host_ = host; }

 private:
  // Host creation: fills the host descriptor, adds the host control and hooks
  // the event and data callbacks to this object. False for a code the kinds
  // table lacks or a control the host refuses.
  bool createHostControl(const LWPanelFuncs* panelServices, LWPanelID panel, int typeCode, const char* label,
                         int width, int height, const ControlWord* kindWords);
  // The host descriptor of a kinds table entry: its fields, in the order of
  // the kind's variant, from the entry's sources.
  static LWPanControlDesc hostDescriptor(const StandardKind& kind, int width, int height, const ControlWord* kindWords);
  // Sets the host value from source; values of kinds 1 and 2 are clamped
  // first and, when clampTarget is given, the clamped value is written there.
  bool putValue(const void* source, void* clampTarget);
  // Reads the changed value where its kind keeps it; true when that is the event area.
  bool readEventValue();
  void raiseEvent();
  std::intptr_t ask(int code, std::intptr_t first, std::intptr_t second, std::intptr_t* inOut);

  int hostInt(int attribute) const;
  int hostFlags() const { return hostInt(LWCTL_FLAGS); }
  void hostDraw(int mode) const;

  // Host entry points: the event function and the data adapters. Each recovers
  // the control from the host's user data and forwards; nothing escapes.
  static void onHostEvent(LWControl* control, void* userData) noexcept;
  static int dataCount(void* data) noexcept;
  static const char* dataName(void* data, int index) noexcept;
  static const char* dataCell(void* data, int row, int column) noexcept;
  static int dataColumnWidth(void* data, int column) noexcept;
  static const char* dataNodeInfo(void* data, void* node, int* flags) noexcept;
  static int dataChildCount(void* data, void* node) noexcept;
  static void* dataChild(void* data, void* node, int index) noexcept;

  LWControl* host_ = nullptr;
  StandardEvent event_{};
  std::vector<char> text_;               // "EditControl", "InfoControl": text length bytes
  const int* columnWidths_ = nullptr;    // multi-column list box: from word 16, 0 ends
  const void* lastValue_ = nullptr;
};

// The registry's factory for every code with bit 0x10000000.
Control* createStandardControl(GlobalFunc global);
