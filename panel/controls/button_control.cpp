/*
 * Builds, draws and drives a self-drawn button. Both create and the direct constructor go through
 * build, which stores the options, caption and glyph, sizes the control larger than the visible
 * button and makes its canvas. render paints that canvas with the gradient, glyph and caption in
 * the order and alignment the options choose. onMouseButton passes presses and releases to press
 * and release, which set the value through takeValue and then raise the event. For a drag, the
 * pointer is hidden at press, read and warped back to its start point on moves, and shown again at
 * release or destruction, with pointerHidden_ keeping hide and show balanced.
 */
#include "panel/controls/button_control.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "panel/builtin_glyphs.h"
#include "panel/controls/button_style.h"

namespace {

// True only when left is held without middle, so a left and middle chord counts as neither.
bool leftButton(int flags) { return (flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) == LWMOUSE_LEFT; }

// The marker a drag button shows when it has no glyph of its own.
const Glyph& dragMarker(int options) {
  const bool horizontal = (options & BUTTON_MARKER_HORIZONTAL) != 0;
  const bool vertical = (options & BUTTON_MARKER_VERTICAL) != 0;
  if (horizontal && vertical) return builtInGlyph(GLYPH_DRAG_FOUR_WAY);
  if (horizontal) return builtInGlyph(GLYPH_DRAG_HORIZONTAL);
  if (vertical) return builtInGlyph(GLYPH_DRAG_VERTICAL);
  return builtInGlyph(-1);
}

}  // namespace

ButtonControl::ButtonControl(const LWPanelFuncs* panelServices, LWPanelID panel, const char* caption, int width,
                             int height, GlobalFunc global, int options, const GlyphDesc* glyph) {
  build(panelServices, panel, caption, width, height, global, options, glyph);
  // Not copied yet: the owner places the button first.
  render();
}

// showPointer does nothing unless this button hid the pointer, so destroying an idle button leaves
// the pointer alone.
ButtonControl::~ButtonControl() { showPointer(); }

bool ButtonControl::create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) {
  if (desc == nullptr) return false;
  applyDescription(*desc);
  // Word 0 carries the global function, word 1 the options and word 2 an optional glyph
  // description.
  build(panelServices, panel, desc->label, desc->width, desc->height, desc->words[0].global,
        static_cast<int>(desc->words[1].number), static_cast<const GlyphDesc*>(desc->words[2].pointer));
  finishCreation();
  redraw();
  return true;
}

void ButtonControl::build(const LWPanelFuncs* panelServices, LWPanelID panel, const char* caption, int width,
                          int height, GlobalFunc global, int options, const GlyphDesc* glyph) {
  keepPanel(panelServices, panel);
  options_ = options;
  caption_ = caption != nullptr ? caption : "";
  // The description's glyph is copied, so it need not outlive the button.
  glyph_ = glyph != nullptr ? Glyph::copyOf(*glyph) : Glyph();
  // A drag button without its own glyph falls back to a marker chosen by the marker bits.
  if (glyph_.empty() && kind() == BUTTON_DRAG) glyph_ = dragMarker(options_);
  // A width of 0 gives 100 + 4 = 104, and a width of 60 gives 64. The canvas below takes the extra
  // off again, so it has the visible button's size.
  width_ = (width != 0 ? width : kDefaultWidth) + kExtraWidth;
  height_ = (height != 0 ? height : kDefaultHeight) + kExtraHeight;
  canvas_.setServices(lookUpRasterServices(global));
  canvas_.create(width_ - kExtraWidth, height_ - kExtraHeight);
}

int ButtonControl::style() const {
  // The style bits are checked from 0 up, so the lowest set bit wins. Without one, the kind picks
  // the style: a latch (3) gets style 3, and kinds above 3 are clamped to 3.
  if ((options_ & BUTTON_STYLE0) != 0) return 0;
  if ((options_ & BUTTON_STYLE1) != 0) return 1;
  if ((options_ & BUTTON_STYLE2) != 0) return 2;
  if ((options_ & BUTTON_STYLE3) != 0) return 3;
  return std::clamp(kind(), 0, kButtonStyleCount - 1);
}

// ---------------------------------------------------------------- value and state

bool ButtonControl::getValue(void* destination) {
  // With no destination, the bound variable value_ is written. The method returns false when
  // neither exists.
  void* target = destination != nullptr ? destination : value_;
  if (target == nullptr) return false;
  // Only the int value is copied, never the drag offsets.
  std::memcpy(target, &event_.value, sizeof event_.value);
  return true;
}

bool ButtonControl::setValue(const void* source) {
  const void* from = source != nullptr ? source : value_;
  if (from == nullptr) return false;
  std::memcpy(&event_.value, from, sizeof event_.value);
  redraw();
  return true;
}

void ButtonControl::setPosition(int x, int y) {
  CustomControl::setPosition(x, y);
  redraw();
}

void ButtonControl::setSize(int width, int height) {
  CustomControl::setSize(width, height);
  redraw();
}

void ButtonControl::setVisible(bool visible) {
  CustomControl::setVisible(visible);
  redraw();
}

void ButtonControl::setEnabled(bool enabled) {
  CustomControl::setEnabled(enabled);
  redraw();
}

void ButtonControl::takeValue(int value) {
  event_.value = value;
  redraw();
  // With a null destination, getValue writes into the bound variable.
  if ((flags_ & CONTROL_KEEP_BOUND) != 0) getValue(nullptr);
}

// ---------------------------------------------------------------- rendering

void ButtonControl::render() {
  if (!beginRender(canvas_)) return;
  // Value 0 draws unpressed, while 1 and the drag move phase 2 (clamped to 1) both draw pressed.
  const bool pressed = std::clamp(event_.value, 0, 1) == 1;
  const ButtonStyle& look = buttonStyle(style());
  const ButtonColors& colors = pressed ? look.pressed : look.normal;
  const int canvasWidth = canvas_.width();
  canvas_.gradientFrame(kGradientFrameColor, colors.top, colors.bottom, 0, 0, canvasWidth, canvas_.height());

  const int captionWidth = caption_.empty() ? 0 : draw_.textWidth(caption_.c_str());
  // For example, a 40 px caption and a 16 px glyph give 40 + 16 + 6 = 62. Centred on a 100 px
  // canvas, x is 19; right-aligned, x is 100 - 62 - 6 = 32.
  int contentWidth = captionWidth + glyph_.width();
  if (captionWidth > 0 && !glyph_.empty()) contentWidth += kGap;
  int x = kGap;
  if ((options_ & BUTTON_CENTER) != 0) x = (canvasWidth - contentWidth) / 2;
  else if ((options_ & BUTTON_RIGHT) != 0) x = canvasWidth - contentWidth - kGap;

  if ((options_ & BUTTON_CAPTION_FIRST) != 0) {
    x = drawCaption(x, captionWidth, pressed, colors.caption);
    drawGlyph(x, pressed, colors.glyph);
  } else {
    x = drawGlyph(x, pressed, colors.glyph);
    drawCaption(x, captionWidth, pressed, colors.caption);
  }
}

int ButtonControl::drawGlyph(int x, bool pressed, Rgb color) {
  if (glyph_.empty()) return x;
  // Centred vertically on the canvas.
  const int y = (canvas_.height() - glyph_.height()) / 2;
  if (ghosted()) {
    canvas_.embossedGlyph(glyph_, x, y);
  } else {
    canvas_.glyph(glyph_, color, x, y);
    // A second copy one pixel over makes the pressed glyph bold.
    if (pressed) canvas_.glyph(glyph_, color, x + 1, y);
  }
  // Returns where the next item starts, with the gap included.
  return x + glyph_.width() + kGap;
}

int ButtonControl::drawCaption(int x, int captionWidth, bool pressed, int color) {
  if (caption_.empty()) return x;
  // Centred with the fixed kCaptionHeight, not the measured text height.
  const int y = (canvas_.height() - kCaptionHeight) / 2;
  if (ghosted()) {
    canvas_.shadowedText(caption_.c_str(), x, y);
  } else {
    canvas_.text(caption_.c_str(), color, x, y);
    if (pressed) canvas_.text(caption_.c_str(), color, x + 1, y);
  }
  return x + captionWidth + kGap;
}

// ---------------------------------------------------------------- mouse

PixelRect ButtonControl::buttonRect() const {
  // In panel coordinates. With the control at (10, 20) and default sizes, this is {10, 24, 110,
  // 43}.
  return PixelRect{x_, y_ + kTop, x_ + width_ - kExtraWidth, y_ + height_ - kTop};
}

int ButtonControl::onMouseButton(int flags, int x, int y) {
  // Any event without LWMOUSE_DOWN is treated as a release.
  return (flags & LWMOUSE_DOWN) != 0 ? press(flags, x, y) : release();
}

// Nothing may touch the button after an event is raised: the handler may
// close the panel and destroy it. So every step that follows an event in the
// button's story (hiding, warping and showing the pointer) happens before it.
int ButtonControl::press(int flags, int x, int y) {
  // An ignored press returns 1 while an earlier press is still tracked, and 0 otherwise.
  if (!shown_ || !isEnabled()) return tracking_ ? 1 : 0;
  // -1 marks a press outside the visible button, which starts no tracking.
  if (!buttonRect().contains(x, y)) return -1;
  if (!leftButton(flags)) return tracking_ ? 1 : 0;
  tracking_ = true;
  switch (kind()) {
    case BUTTON_PUSH:
      // A push button goes back to 0 at release.
      takeValue(1);
      raise(&event_.value);
      break;
    case BUTTON_TOGGLE:
      takeValue(event_.value == 0 ? 1 : 0);
      raise(&event_.value);
      break;
    case BUTTON_LATCH:
      // A latch sets 1, or 0 when LWMOUSE_QUAL2 is in the flags. Release leaves the value as it
      // is.
      takeValue((flags & LWMOUSE_QUAL2) != 0 ? 0 : 1);
      raise(&event_.value);
      break;
    case BUTTON_DRAG:
      // Offsets restart at zero for each drag. home_ falls back to (0, 0) when the pointer cannot
      // be read.
      event_.dx = 0;
      event_.dy = 0;
      home_ = readPointer(WinPoint{0, 0});
      last_ = home_;
      hidePointer();
      takeValue(1);
      // Drag events point at dx, with dy next to it in the record.
      raise(&event_.dx);
      break;
    default:
      break;
  }
  return 1;
}

// Ends whatever press is being tracked, even when the button was disabled or
// hidden since: a drag begun must always give the pointer back.
int ButtonControl::release() {
  if (!tracking_) return 0;
  tracking_ = false;
  // Toggle and latch buttons keep their value at release and raise nothing.
  if (kind() == BUTTON_PUSH) {
    takeValue(0);
  } else if (kind() == BUTTON_DRAG) {
    // The movement since the last read is added before the pointer goes home, so the release event
    // carries the full total.
    const WinPoint now = readPointer(last_);
    event_.dx += static_cast<int>(now.x - last_.x);
    event_.dy += static_cast<int>(now.y - last_.y);
    movePointer(home_);
    showPointer();
    takeValue(0);
    raise(&event_.dx);
  }
  return 0;
}

int ButtonControl::onMouseMove(int flags, int, int) {
  const bool leftHeld = leftButton(flags) && (flags & LWMOUSE_DOWN) != 0;
  // Only a drag button being tracked with the left button held measures movement. Any other move
  // returns 1 while tracking.
  if (!leftHeld || !shown_ || !isEnabled() || !tracking_ || kind() != BUTTON_DRAG) return tracking_ ? 1 : 0;
  const WinPoint now = readPointer(last_);
  const bool moved = now.x != last_.x || now.y != last_.y;
  if (moved) {
    event_.dx += static_cast<int>(now.x - last_.x);
    event_.dy += static_cast<int>(now.y - last_.y);
  }
  // Measure the next move from here, or every second time from home after
  // putting the pointer back there.
  if (warpCounter_ == 0) {
    // warpCounter_ is static, so all buttons share one alternation. A move measured from the point
    // just read is followed by one that warps home.
    warpCounter_ = 1;
    last_ = now;
  } else {
    movePointer(home_);
    last_ = home_;
    warpCounter_ = 0;
  }
  // A move that did not change the pointer raises nothing, though it still advanced the counter.
  if (moved) {
    takeValue(2);
    raise(&event_.dx);
  }
  return 1;
}

// ---------------------------------------------------------------- pointer

WinPoint ButtonControl::readPointer(WinPoint fallback) {
  const WinUser& user = winUser();
  WinPoint point = fallback;
  // Both a missing call and a zero result from getCursorPos leave the fallback.
  if (user.getCursorPos != nullptr && user.getCursorPos(&point) == 0) point = fallback;
  return point;
}

void ButtonControl::movePointer(WinPoint to) {
  const WinUser& user = winUser();
  if (user.setCursorPos != nullptr) user.setCursorPos(static_cast<int>(to.x), static_cast<int>(to.y));
}

// Hide and show balance: the button remembers whether it hid the pointer and
// shows it exactly once for that.
void ButtonControl::hidePointer() {
  const WinUser& user = winUser();
  // When the pointer is already hidden or the call is missing, pointerHidden_ stays as it is, so
  // showPointer later does nothing.
  if (pointerHidden_ || user.showCursor == nullptr) return;
  user.showCursor(0);
  pointerHidden_ = true;
}

void ButtonControl::showPointer() {
  if (!pointerHidden_) return;
  pointerHidden_ = false;
  const WinUser& user = winUser();
  if (user.showCursor != nullptr) user.showCursor(1);
}

// With nothrow, an allocation failure returns null, which the registry passes on.
Control* createButtonControl(GlobalFunc) { return new (std::nothrow) ButtonControl(); }
