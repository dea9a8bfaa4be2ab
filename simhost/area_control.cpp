// Controls that are mostly a rectangle: "AreaControl", "OpenGLControl",
// "CanvasControl", "PaletteControl", "ChannelControl" (the area variant of
// the descriptor: width and height; a click raises the event), "BorderControl"
// (an etched frame), "TextControl" (lines of text, the text variant's
// null-terminated array) and "XPanelControl" (an embedded panel, shown as a
// framed place holder).

#include <algorithm>
#include <vector>

#include "simhost/control_paint.h"
#include "simhost/control_types.h"
#include "simhost/host_font.h"

namespace simhost {

namespace {

// TextControl: the host's height is the lines plus this margin.
constexpr int kTextMargin = 15;

class AreaControl : public HostControl {
 public:
  AreaControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc, const char* label)
      : HostControl(panel, type.name, type.shape, label), variant_(type.variant) {
    if (variant_ & VARIANT_TEXT) {
      if (const char* const* lines = descOrEmpty(desc).text.text)
        for (int i = 0; lines[i] && i < 64; ++i) lines_.push_back(decodeCp932Codepoints(lines[i]));
      int widest = 0;
      for (const auto& l : lines_) widest = std::max(widest, HostFont::instance().width(l));
      setFieldSize(std::max(widest + 8, 8), static_cast<int>(lines_.size()) * kTextHeight + kTextMargin);
      return;
    }
    if (variant_ & VARIANT_PANEL) {
      setFieldSize(150, 60);
      return;
    }
    const LWPanAreaDesc& area = descOrEmpty(desc).area;
    const int w = area.width > 0 ? area.width : 100;
    const int h = area.height > 0 ? area.height : 60;
    setFieldSize(w, h);
  }

  void press(int /*x*/, int /*y*/, int flags) override {
    if (variant_ & (VARIANT_TEXT | VARIANT_PANEL | VARIANT_BORDER)) return;
    if ((flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) != LWMOUSE_LEFT) return;
    raiseEvent();
  }

 protected:
  void paintField(PixelBuffer& target, Rect f, bool ghosted) const override {
    const Rgb ink = hostColor(ghosted ? HostColor::GhostText : HostColor::Label);
    if (variant_ & VARIANT_TEXT) {
      for (std::size_t i = 0; i < lines_.size(); ++i)
        paintText(target, lines_[i], ink, {f.x, f.y + kTextMargin / 2 + static_cast<int>(i) * kTextHeight - 3, f.w, kRowHeight});
      return;
    }
    if (variant_ & VARIANT_BORDER) return target.etchedBorder(0, f.x, f.y, f.w, f.h);
    if (variant_ & VARIANT_PANEL) {
      target.etchedBorder(1, f.x, f.y, f.w, f.h);
      return paintText(target, U"XPanel", ink, f, 0);
    }
    // An area the module draws into itself: a sunken frame around the background.
    target.etchedBorder(1, f.x, f.y, f.w, f.h);
    if (typeName() == "ChannelControl") paintText(target, U"channel", ink, {f.x + 1, f.y + 1, f.w - 2, f.h - 2}, 0);
  }

 private:
  int variant_;
  std::vector<std::u32string> lines_;
};

}  // namespace

std::unique_ptr<HostControl> makeAreaControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc,
                                             const char* label) {
  return std::make_unique<AreaControl>(panel, type, desc, label);
}

}  // namespace simhost
