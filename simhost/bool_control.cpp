// "BoolControl": a check box after its label. "BoolButtonControl": a button
// that stays pressed while on. A click toggles the value (0, 1) and raises
// the event.

#include <algorithm>

#include "simhost/control_paint.h"
#include "simhost/control_types.h"
#include "simhost/host_font.h"

namespace simhost {

namespace {

// Keeps its value in numbers_[0]. button_ chooses between a check box beside its label and a
// button with the caption inside.
class BoolControl : public HostControl {
 public:
  BoolControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc, const char* label)
      : HostControl(panel, type.name, type.shape, label), button_((type.variant & VARIANT_TOGGLE) != 0) {
    if (button_) {
      labelWidth_ = 0;
      // The button's width is its caption plus 20 pixels, replaced by the descriptor's area width
      // when the kind is 19, and never below 12.
      int w = HostFont::instance().width(label ? label : "") + 20;
      if (descKind(desc) == 19 && desc->area.width > 0) w = desc->area.width;
      setFieldSize(std::max(w, 12), kRowHeight);
    } else {
      // A check box is a square one row on a side.
      setFieldSize(kRowHeight, kRowHeight);
    }
  }

  void press(int /*x*/, int /*y*/, int flags) override {
    // Only a left press without the middle button counts; a right-only or left+middle press is
    // ignored.
    if ((flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) != LWMOUSE_LEFT) return;
    // Any nonzero value counts as on and becomes 0, so a value of 5 set elsewhere toggles to 0.
    numbers_[0] = numbers_[0] != 0 ? 0 : 1;
    repaint();
    raiseEvent();
  }

 protected:
  void paintField(PixelBuffer& target, Rect f, bool ghosted) const override {
    const bool on = numbers_[0] != 0;
    if (button_) return paintButton(target, f, decodeCp932Codepoints(rawLabel().c_str()), on, ghosted);
    // The box is inset by 2 pixels on every side of the field.
    const Rect box{f.x + 2, f.y + 2, f.w - 4, f.h - 4};
    paintFieldBox(target, box, ghosted);
    if (!on) return;
    // A check mark: two strokes, two pixels thick.
    const Rgb ink = hostColor(ghosted ? HostColor::GhostText : HostColor::FieldText);
    // The first stroke runs from the left middle down to the bottom centre, the second up to the
    // top right; the second pass sits one pixel lower. For a 12×12 box at 0,0: (3,6)→(5,8), then
    // (5,8)→(8,3).
    for (int t = 0; t < 2; ++t) {
      target.line(box.x + 3, box.y + box.h / 2 + t, box.x + box.w / 2 - 1, box.y + box.h - 4 + t, ink);
      target.line(box.x + box.w / 2 - 1, box.y + box.h - 4 + t, box.x + box.w - 4, box.y + 3 + t, ink);
    }
  }

 private:
  bool button_;
};

}  // namespace

std::unique_ptr<HostControl> makeBoolControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc,
                                             const char* label) {
  return std::make_unique<BoolControl>(panel, type, desc, label);
}

}  // namespace simhost
