// "ButtonControl": a push button that raises its event when released over
// it. "DragButtonControl", "DragAreaControl": report, while the button is
// held, the offset of the pointer from where the press began as the value
// (dx, dy, 0), raising the event at every change and once more at the release.

#include <algorithm>

#include "simhost/control_paint.h"
#include "simhost/control_types.h"
#include "simhost/host_font.h"

namespace simhost {

namespace {

class ButtonControl : public HostControl {
 public:
  ButtonControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc, const char* label)
      : HostControl(panel, type.name, type.shape, label), drag_((type.variant & VARIANT_DRAG) != 0) {
    labelWidth_ = 0;  // the caption stands inside the button
    const bool area = std::string(type.name) == "DragAreaControl";
    int w = HostFont::instance().width(label ? label : "") + 20;
    int h = kRowHeight;
    if (area) w = 100, h = 60;
    if (descKind(desc) == 19) {
      if (desc->area.width > 0) w = desc->area.width;
      if (desc->area.height > 0) h = desc->area.height;
    }
    setFieldSize(std::max(w, 12), h);
  }

  void press(int x, int y, int flags) override {
    if ((flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) != LWMOUSE_LEFT) return;  // left button only
    pressed_ = true;
    originX_ = x;
    originY_ = y;
    if (drag_) numbers_ = {0, 0, 0};
    repaint();
  }

  void dragTo(int x, int y, int /*flags*/) override {
    if (!pressed_) return;
    if (!drag_) {
      held_ = field().contains(x, y);  // a push button shows released while the pointer is off it
      repaint();
      return;
    }
    const double dx = x - originX_, dy = y - originY_;
    if (dx == numbers_[0] && dy == numbers_[1]) return;
    numbers_ = {dx, dy, 0};
    raiseEvent();
  }

  void release(int x, int y, int /*flags*/) override {
    if (!pressed_) return;
    pressed_ = false;
    const bool over = held_;
    held_ = true;
    repaint();
    if (drag_) {
      numbers_ = {static_cast<double>(x - originX_), static_cast<double>(y - originY_), 0};
      raiseEvent();
    } else if (over && field().contains(x, y)) {
      raiseEvent();
    }
  }

 protected:
  void paintField(PixelBuffer& target, Rect f, bool ghosted) const override {
    std::u32string caption = decodeCp932Codepoints(rawLabel().c_str());
    if (drag_ && caption.empty()) caption.push_back(U'\u2194');  // a drag marker when there is no caption
    paintButton(target, f, caption, pressed_ && held_, ghosted);
  }

 private:
  bool drag_;
  bool pressed_ = false;
  bool held_ = true;
  int originX_ = 0, originY_ = 0;
};

}  // namespace

std::unique_ptr<HostControl> makeButtonControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc,
                                               const char* label) {
  return std::make_unique<ButtonControl>(panel, type, desc, label);
}

}  // namespace simhost
