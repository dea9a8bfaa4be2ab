/*
 * Draws a label, three channel numbers and a colour swatch on one canvas, and edits the colour by
 * mouse. onMouseButton picks a channel or the swatch, and onMouseMove changes the picked channel
 * relative to the colour at the press. A release clears the channel and raises the event when a
 * drag changed the colour. Clicking the swatch asks the host picker, newest request version first,
 * and raises the event at once for an accepted colour. The layout rectangles are derived from the
 * control size and text width on every use.
 */
#include "panel/controls/color_field_control.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/host_globals.h"

namespace {

constexpr Rgb kNumbersBackground{128, 128, 128};
constexpr Rgb kGhostDigits{96, 96, 96};
// Per channel: normal and while dragged.
constexpr Rgb kDigitColors[3][2] = {
    {{200, 0, 0}, {255, 30, 30}},
    {{0, 200, 0}, {0, 255, 0}},
    {{20, 20, 200}, {80, 80, 255}},
};
const char kPickerTitle[] = "Select Color";

bool leftButton(int flags) { return (flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) == LWMOUSE_LEFT; }

}  // namespace

ColorFieldControl::ColorFieldControl(const LWPanelFuncs* panelServices, LWPanelID panel, const char* label,
                                     int width, int height, GlobalFunc global) {
  build(panelServices, panel, label, width, height, global);
}

bool ColorFieldControl::create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) {
  if (desc == nullptr) return false;
  applyDescription(*desc);
  build(panelServices, panel, desc->label, desc->width, desc->height, desc->words[0].global);
  finishCreation();
  redraw();
  return true;
}

void ColorFieldControl::build(const LWPanelFuncs* panelServices, LWPanelID panel, const char* label, int width,
                              int height, GlobalFunc global) {
  keepPanel(panelServices, panel);
  // strnlen stops at the terminator or at 255 bytes, whichever comes first.
  label_ = label != nullptr ? std::string(label, strnlen(label, kMaxLabelBytes)) : std::string();
  width_ = width;
  height_ = height;
  canvas_.setServices(lookUpRasterServices(global));
  canvas_.create(width_, height_);
  // openPicker does nothing while picker_ is null.
  picker_ = reinterpret_cast<LWColorActivateFunc>(lookUpGlobal(global, LWCOLORACTIVATEFUNC_GLOBAL));
  render();
}

// ---------------------------------------------------------------- layout

PixelRect ColorFieldControl::labelRect() const {
  // For example, a label 50 px wide gives {2, 2, 62, height - 2}.
  return PixelRect{2, 2, draw_.textWidth(label_.c_str()) + 12, height_ - 2};
}

PixelRect ColorFieldControl::swatchRect() const {
  // A box height - 4 wide at the right edge. With a width of 200 and a height of 20, this is {184,
  // 2, 200, 18}.
  return PixelRect{width_ - (height_ - 4), 2, width_, height_ - 2};
}

PixelRect ColorFieldControl::numbersRect() const {
  // Fills the space between the label and 2 px before the swatch. With the figures above, this is
  // {62, 2, 182, 18}.
  return PixelRect{labelRect().right, 2, swatchRect().left - 2, height_ - 2};
}

// ---------------------------------------------------------------- value and state

bool ColorFieldControl::getValue(void* destination) {
  void* target = destination != nullptr ? destination : value_;
  if (target == nullptr) return false;
  std::memcpy(target, color_.data(), color_.size());
  return true;
}

bool ColorFieldControl::setValue(const void* source) {
  const void* from = source != nullptr ? source : value_;
  if (from == nullptr) return false;
  std::memcpy(color_.data(), from, color_.size());
  redraw();
  return true;
}

void ColorFieldControl::setVisible(bool visible) {
  CustomControl::setVisible(visible);
  redraw();
}

void ColorFieldControl::setEnabled(bool enabled) {
  CustomControl::setEnabled(enabled);
  redraw();
}

// ---------------------------------------------------------------- rendering

void ColorFieldControl::render() {
  if (!beginRender(canvas_)) return;
  const PixelRect label = labelRect();
  const int labelTop = label.height() / 2 - draw_.textHeight() / 2;
  if (ghosted()) canvas_.shadowedText(label_.c_str(), label.left + 2, labelTop + 2);
  else canvas_.text(label_.c_str(), LWP_NORMAL, label.left + 2, labelTop + 2);

  const PixelRect numbers = numbersRect();
  canvas_.filledRect(kNumbersBackground, numbers.x(), numbers.y(), numbers.width(), numbers.height());
  // With numbers 120 px wide and a 21 px "000", the spacing is (120 - 63) / 4 = 14, and the slots
  // start at 76, 111 and 146.
  const int n = slotWidth();
  const int s = spacing();
  int x = numbers.left + s;
  for (int i = 0; i < 3; ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", static_cast<int>(color_[static_cast<std::size_t>(i)]));
    // RED is 1, so slot i is lit while channel_ is i + 1.
    const Rgb color = ghosted() ? kGhostDigits : kDigitColors[i][channel_ == i + 1 ? 1 : 0];
    canvas_.digits(text, color, x, labelTop + 3);
    x += n + s;
  }
  canvas_.border(1, numbers);

  const PixelRect swatch = swatchRect();
  canvas_.filledRect(Rgb{color_[0], color_[1], color_[2]}, swatch.x(), swatch.y(), swatch.width(), swatch.height());
  // The border kind is 0 while the swatch is the active channel, and 1 otherwise.
  canvas_.border(channel_ == SWATCH ? 0 : 1, swatch);
}

// ---------------------------------------------------------------- mouse

int ColorFieldControl::onMouseButton(int flags, int x, int y) {
  if (!shown_ || !isEnabled()) return 0;
  const int localX = x - x_;
  const int localY = y - y_;
  lastX_ = localX;
  lastY_ = localY;
  // The drag state is read before channel_ is reset, because the reset loses it.
  if ((flags & LWMOUSE_DOWN) == 0) {
    const bool wasDrag = channel_ >= RED && channel_ <= BLUE;
    const bool changed = color_ != atPress_;
    const bool active = channel_ != NONE;
    channel_ = NONE;
    if (active) redraw();
    // The owner hears once of a colour the user settled on by dragging.
    if (wasDrag && changed) raise(color_.data());
    return 0;
  }
  // A press outside the control drops any active channel.
  if (!PixelRect{0, 0, width_, height_}.contains(localX, localY)) {
    channel_ = NONE;
    return 0;
  }
  if (!leftButton(flags)) return 0;
  if (numbersRect().contains(localX, localY)) {
    pickChannelAt(localX);
    // The colour and x at the press are kept, because a drag changes the channel relative to them,
    // not step by step.
    atPress_ = color_;
    pressX_ = localX;
    redraw();
  } else if (swatchRect().contains(localX, localY)) {
    channel_ = SWATCH;
    atPress_ = color_;
    redraw();
    // channel_ is SWATCH during the picker call, so the swatch is drawn with that border. The
    // later release clears it without raising an event.
    openPicker();
  }
  return 0;
}

// Each slot reaches halfway into the spacing after it.
void ColorFieldControl::pickChannelAt(int x) {
  const int n = slotWidth();
  const int s = spacing();
  // With the figures above, the bounds are 76 + 21 + 7 = 104, then 139 and 174. An x of 120 picks
  // GREEN, and an x of 174 or more leaves channel_ as it was.
  int bound = numbersRect().left + s + n + s / 2;
  for (int channel = RED; channel <= BLUE; ++channel) {
    if (x < bound) {
      channel_ = channel;
      return;
    }
    bound += n + s;
  }
}

// A host answers its own picker version only: 6 with the longer request from
// 2015, 5 in 11, 4 before. The module asks from the newest down.
std::optional<std::array<float, 3>> ColorFieldControl::askPicker() const {
  const float shown[3] = {color_[0] / 255.0f, color_[1] / 255.0f, color_[2] / 255.0f};
  LWColorPickLocalV6 longer{};
  longer.title = kPickerTitle;
  longer.red = shown[0];
  longer.green = shown[1];
  longer.blue = shown[2];
  // V6 takes its own longer record. A zero return means the host took this version, and a result
  // of 0 or less means the user cancelled.
  if (picker_(LWCOLORPICK_VERSION_V6, reinterpret_cast<LWColorPickLocal*>(&longer)) == 0) {
    if (longer.result <= 0) return std::nullopt;
    return std::array<float, 3>{longer.red, longer.green, longer.blue};
  }
  // Older versions share one record and are tried downward to LWCOLORPICK_VERSION.
  for (int version = LWCOLORPICK_VERSION_V6 - 1; version >= LWCOLORPICK_VERSION; --version) {
    LWColorPickLocal request{};
    request.title = kPickerTitle;
    request.red = shown[0];
    request.green = shown[1];
    request.blue = shown[2];
    if (picker_(version, &request) == 0) {
      if (request.result <= 0) return std::nullopt;
      return std::array<float, 3>{request.red, request.green, request.blue};
    }
  }
  // No version was taken.
  return std::nullopt;
}

void ColorFieldControl::openPicker() {
  if (picker_ == nullptr) return;
  const std::optional<std::array<float, 3>> answer = askPicker();
  if (!answer) return;
  const std::array<float, 3>& chosen = *answer;
  for (std::size_t i = 0; i < 3; ++i) {
    // 0.5 gives 127, because 127.5 is truncated. Values outside 0 to 1 are clamped to 0 or 255.
    color_[i] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(chosen[i] * 255.0f), 0, 255));
  }
  // Drawn before the event: the owner may close the panel in its handler.
  redraw();
  raise(color_.data());
}

int ColorFieldControl::onMouseMove(int flags, int x, int) {
  const bool leftHeld = leftButton(flags) && (flags & LWMOUSE_DOWN) != 0;
  // Only the three number channels drag, never the swatch.
  if (!leftHeld || channel_ < RED || channel_ > BLUE) return 0;
  const std::size_t i = static_cast<std::size_t>(channel_ - RED);
  // For example, atPress_ 100 and a press at local x 50: at local x 80 the channel is 130. Moving
  // 200 px left gives -100, which is clamped to 0.
  const int value = atPress_[i] + (x - x_ - pressX_);
  color_[i] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
  redraw();
  return 0;
}
