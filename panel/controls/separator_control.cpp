#include "panel/controls/separator_control.h"

#include <new>

bool SeparatorControl::create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) {
  keepPanel(panelServices, panel);
  if (desc != nullptr) id_ = desc->id;
  typeCode_ = CONTROL_SEPARATOR;
  height_ = kHeight;
  return true;
}

void SeparatorControl::render() {
  if (!beginRender(canvas_)) return;
  // A border of height 0 is the host's etched horizontal line.
  canvas_.border(0, 0, 1, width_, 0);
}

void SeparatorControl::copyToPanel() {
  // The layout stretches separators after creation, so the strip follows
  // the control's width here rather than at create.
  if (!canvas_.ready() || canvas_.width() != width_) {
    canvas_.create(width_, kCanvasHeight);
    render();
  }
  canvas_.blit(draw_.panel, x_, y_ + kCanvasTop);
}

Control* createSeparatorControl(GlobalFunc global) { return new (std::nothrow) SeparatorControl(global); }
