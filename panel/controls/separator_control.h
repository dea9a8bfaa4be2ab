#pragma once
// SeparatorControl: the etched horizontal line between rows of a panel. The
// panel layout places and stretches it; it raises no events.

#include "panel/custom_control.h"
#include "panel/raster_canvas.h"

class SeparatorControl : public CustomControl {
 public:
  // Height the separator asks of the layout.
  static constexpr int kHeight = 8;

  // Takes "RasterServices" from the global lookup already here; the layout,
  // not the description, gives position, size and state.
  explicit SeparatorControl(GlobalFunc global) : canvas_(lookUpRasterServices(global)) {}

  // Keeps the panel and takes only the id from the description.
  bool create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) override;
  bool getValue(void*) override { return true; }
  bool setValue(const void*) override { return true; }

 protected:
  void render() override;
  void copyToPanel() override;

 private:
  // The line is drawn inside a strip of this height, 2 pixels below the top.
  static constexpr int kCanvasHeight = 4;
  static constexpr int kCanvasTop = 2;

  RasterCanvas canvas_;
};

// Registry creator.
Control* createSeparatorControl(GlobalFunc global);
