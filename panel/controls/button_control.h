#pragma once
// ButtonControl: the toolkit's self-drawn button, a gradient rectangle with a
// caption and an optional glyph. Push, toggle and latch buttons report their
// value; a drag button hides the pointer while held, reports the movement as
// accumulated offsets and keeps putting the pointer back where the drag
// began, so a drag never runs into the screen edge.

#include <string>

#include "host/win_user.h"
#include "panel/custom_control.h"
#include "panel/glyph.h"
#include "panel/raster_canvas.h"

// Word 17 of the description: the kind in the low byte, then flags.
enum ButtonOptions : int {
  BUTTON_PUSH = 0,
  BUTTON_TOGGLE = 1,
  BUTTON_DRAG = 2,
  BUTTON_LATCH = 3,
  BUTTON_KIND_MASK = 0xff,
  BUTTON_MARKER_HORIZONTAL = 0x100,  // a drag button without a glyph shows a marker;
  BUTTON_MARKER_VERTICAL = 0x200,    // both bits: the four-way marker
  BUTTON_CENTER = 0x1000,            // content centred
  BUTTON_RIGHT = 0x2000,             // content right-aligned
  BUTTON_CAPTION_FIRST = 0x4000,     // caption before glyph
  BUTTON_STYLE0 = 0x10000,           // without a style bit the style is the kind
  BUTTON_STYLE1 = 0x20000,
  BUTTON_STYLE2 = 0x40000,
  BUTTON_STYLE3 = 0x80000,
};

// The event record. Push, toggle and latch events point at value; drag
// events point at dx, and the handler learns the phase from getValue
// (1 press, 2 move, 0 release).
struct ButtonEvent {
  int value = 0;
  int dx = 0;
  int dy = 0;
};

class ButtonControl : public CustomControl {
 public:
  static constexpr int kDefaultWidth = 100;   // of the visible button
  static constexpr int kDefaultHeight = 19;
  static constexpr int kExtraWidth = 4;       // the control is this much wider than the button
  static constexpr int kExtraHeight = 8;      // and this much higher,
  static constexpr int kTop = 4;              // with the button this far below its top

  // For the registry; create fills it from a description.
  ButtonControl() = default;
  // Built directly, without a description. width and height are the visible
  // button's (0: the defaults), options as word 17, glyph copied (may be null).
  ButtonControl(const LWPanelFuncs* panelServices, LWPanelID panel, const char* caption, int width, int height,
                GlobalFunc global, int options, const GlyphDesc* glyph);
  // Shows the pointer again when destroyed in the middle of a drag.
  ~ButtonControl() override;

  bool create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) override;
  // The value, an int.
  bool getValue(void* destination) override;
  // Takes the value (an int) and redraws; no event.
  bool setValue(const void* source) override;
  void setPosition(int x, int y) override;
  void setSize(int width, int height) override;
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;
  int onMouseButton(int flags, int x, int y) override;
  int onMouseMove(int flags, int x, int y) override;

  int value() const { return event_.value; }
  int kind() const { return options_ & BUTTON_KIND_MASK; }
  int style() const;
  const ButtonEvent& event() const { return event_; }
  bool tracking() const { return tracking_; }

 protected:
  void render() override;
  void copyToPanel() override { canvas_.blit(draw_.panel, x_, y_ + kTop); }

 private:
  static constexpr int kGap = 6;            // between the edge, the glyph and the caption
  static constexpr int kCaptionHeight = 13;  // for centring the caption

  void build(const LWPanelFuncs* panelServices, LWPanelID panel, const char* caption, int width, int height,
             GlobalFunc global, int options, const GlyphDesc* glyph);
  // The visible button on the panel.
  PixelRect buttonRect() const;
  int press(int flags, int x, int y);
  int release();
  // Value from the user: stored, drawn and, under CONTROL_KEEP_BOUND, handed
  // to the bound variable; the caller raises the event afterwards.
  void takeValue(int value);
  int drawGlyph(int x, bool pressed, Rgb color);
  int drawCaption(int x, int captionWidth, bool pressed, int color);

  // The pointer, through the window system when it offers the calls.
  static WinPoint readPointer(WinPoint fallback);
  static void movePointer(WinPoint to);
  void hidePointer();
  void showPointer();

  int options_ = 0;  // word 17
  std::string caption_;
  Glyph glyph_;      // the button's own glyph or a drag marker
  ButtonEvent event_;
  bool tracking_ = false;
  bool pointerHidden_ = false;
  WinPoint home_{0, 0};  // screen position where the drag began
  WinPoint last_{0, 0};  // screen position the next movement is measured from
  RasterCanvas canvas_;

  // Every second move of any drag puts the pointer back home.
  static inline int warpCounter_ = 0;
};

// Registry creator.
Control* createButtonControl(GlobalFunc global);
