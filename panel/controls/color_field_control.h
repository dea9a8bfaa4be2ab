#pragma once
// ColorFieldControl: an RGB colour shown as three three-digit numbers in the
// digit font and a swatch. Dragging a number sideways changes that channel by
// one per pixel; clicking the swatch opens the host's colour picker.
//
// A drag that changed the colour is reported once, at its release, so an
// owner hears of every colour the user settles on, not of every step.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "lwsdk/lw_color_picker.h"
#include "panel/custom_control.h"
#include "panel/raster_canvas.h"

// The event record and the value: red, green, blue.
using ColorBytes = std::array<std::uint8_t, 3>;

class ColorFieldControl : public CustomControl {
 public:
  static constexpr int kMaxLabelBytes = 255;

  // Drag channels.
  enum Channel : int { NONE = 0, RED = 1, GREEN = 2, BLUE = 3, SWATCH = 4 };

  ColorFieldControl() = default;
  // Built directly: the canvas is made at once.
  ColorFieldControl(const LWPanelFuncs* panelServices, LWPanelID panel, const char* label, int width, int height,
                    GlobalFunc global);

  // Label, width, height and word 16 of the description.
  bool create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) override;
  bool getValue(void* destination) override;
  // Takes three bytes and redraws; no event.
  bool setValue(const void* source) override;
  int labelWidth() const override { return labelRect().width() + 2; }
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;
  int onMouseButton(int flags, int x, int y) override;
  int onMouseMove(int flags, int x, int y) override;

  const ColorBytes& color() const { return color_; }
  int dragChannel() const { return channel_; }

  // Layout, in the control's own coordinates.
  PixelRect labelRect() const;
  PixelRect swatchRect() const;
  PixelRect numbersRect() const;
  int slotWidth() const { return draw_.textWidth("000"); }
  int spacing() const { return (numbersRect().width() - 3 * slotWidth()) / 4; }

 protected:
  void render() override;
  void copyToPanel() override { canvas_.blit(draw_.panel, x_, y_); }

 private:
  void build(const LWPanelFuncs* panelServices, LWPanelID panel, const char* label, int width, int height,
             GlobalFunc global);
  void pickChannelAt(int x);
  void openPicker();
  std::optional<std::array<float, 3>> askPicker() const;  // null when cancelled or not understood

  std::string label_;
  ColorBytes color_{255, 255, 255};
  ColorBytes atPress_{255, 255, 255};
  int channel_ = NONE;
  int pressX_ = 0;
  int lastX_ = 0, lastY_ = 0;
  LWColorActivateFunc picker_ = nullptr;
  RasterCanvas canvas_;
};
