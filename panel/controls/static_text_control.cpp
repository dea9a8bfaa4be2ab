/*
 * A one-line label drawn once into a canvas sized to its text. The direct constructor and create
 * both go through build, which keeps the panel, cuts the text to 255 bytes, measures it, makes the
 * canvas and renders. Copying to the panel happens later, when a move, show or state change calls
 * redraw.
 */
#include "panel/controls/static_text_control.h"

#include <algorithm>
#include <cstring>

namespace {

std::string cut(const char* text) {
  if (text == nullptr) return {};
  // strnlen reads at most 255 bytes, so a 300-byte text keeps its first 255 and needs no
  // terminator within them.
  return std::string(text, strnlen(text, StaticTextControl::kMaxTextBytes));
}

}  // namespace

StaticTextControl::StaticTextControl(const LWPanelFuncs* panelServices, LWPanelID panel, const char* text,
                                     GlobalFunc global) {
  build(panelServices, panel, text, global);
}

bool StaticTextControl::create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) {
  if (desc == nullptr) return false;
  id_ = desc->id;
  typeCode_ = desc->typeCode;
  // The raster lookup comes from the description's first word.
  build(panelServices, panel, desc->label, desc->words[0].global);
  return true;
}

void StaticTextControl::build(const LWPanelFuncs* panelServices, LWPanelID panel, const char* text,
                              GlobalFunc global) {
  keepPanel(panelServices, panel);
  text_ = cut(text);
  width_ = draw_.textWidth(text_.c_str());
  height_ = kHeight;
  canvas_.setServices(lookUpRasterServices(global));
  canvas_.create(width_, height_);
  // Rendered only: the label is not placed yet, and it copies itself when
  // it is moved to its place.
  render();
}

bool StaticTextControl::getValue(void* destination) {
  if (destination == nullptr) return false;
  // Copies the terminator too, so up to 256 bytes.
  std::memcpy(destination, text_.c_str(), text_.size() + 1);
  return true;
}

bool StaticTextControl::setValue(const void* source) {
  if (source == nullptr) return false;
  text_ = cut(static_cast<const char*>(source));
  return true;
}

void StaticTextControl::setPosition(int x, int y) {
  CustomControl::setPosition(x, y);
  redraw();
}

void StaticTextControl::setVisible(bool visible) {
  CustomControl::setVisible(visible);
  redraw();
}

void StaticTextControl::setEnabled(bool enabled) {
  CustomControl::setEnabled(enabled);
  redraw();
}

void StaticTextControl::setTextTop(int top) {
  // With a height of 27 and a 14-pixel text line, any top is held within 0 to 13; a text taller
  // than the control is held at 0.
  textTop_ = std::clamp(top, 0, std::max(0, height_ - draw_.textHeight()));
  render();
}

void StaticTextControl::render() {
  if (!beginRender(canvas_)) return;
  if (ghosted()) {
    canvas_.shadowedText(text_.c_str(), kTextX, textTop_);
  } else {
    canvas_.text(text_.c_str(), LWP_NORMAL, kTextX, textTop_);
  }
}
