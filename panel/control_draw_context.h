#pragma once
// ControlDrawContext: what a self-drawn control keeps of its host panel to
// measure text and copy its canvases: the panel services, their draw
// functions and the panel.

#include "lwsdk/lw_panel.h"

struct ControlDrawContext {
  const LWPanelFuncs* panelServices = nullptr;
  const DrawFuncs* drawFuncs = nullptr;  // from the panel services
  LWPanelID panel = nullptr;

  static ControlDrawContext of(const LWPanelFuncs* services, LWPanelID panel) {
    ControlDrawContext context;
    context.panelServices = services;
    context.drawFuncs = services != nullptr ? services->drawFuncs : nullptr;
    context.panel = panel;
    return context;
  }

  // Pixel width of text on the panel; 0 without draw functions or text.
  int textWidth(const char* text) const {
    if (drawFuncs == nullptr || drawFuncs->textWidth == nullptr || text == nullptr) return 0;
    return drawFuncs->textWidth(panel, text);
  }
  // Height of one line of panel text; 0 when the host does not tell.
  int textHeight() const {
    if (drawFuncs == nullptr || drawFuncs->dispMetrics == nullptr) return 0;
    const LWDisplayMetrics* metrics = drawFuncs->dispMetrics();
    return metrics != nullptr ? metrics->textHeight : 0;
  }
  // Top of one line of text centred in a box of that height, as every
  // self-drawn control places its texts.
  int textTop(int boxHeight) const { return boxHeight / 2 - textHeight() / 2; }
};
