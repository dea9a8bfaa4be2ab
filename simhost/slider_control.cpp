// A track and a number: "SliderControl", "HSlideControl", "VSlideControl",
// "MiniSliderControl", "UnboundSlideControl" (integers; descriptor kind 15:
// track width, minimum, maximum), "PercentControl" (0 to 100) and
// "AngleControl" (0 to 360 degrees), both reals.
//
// A press on the track sets the value under the pointer and raises the
// event; dragging keeps doing so at every change. The number beside the
// track is an entry field: typed values are limited to the range, except
// for the unbound slider, the percentage and the angle.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "simhost/control_paint.h"
#include "simhost/control_types.h"
#include "simhost/host_font.h"
#include "simhost/panel.h"
#include "simhost/typing_control.h"

namespace simhost {

namespace {

constexpr int kNumberWidth = 56;
constexpr int kTrackGap = 4;

class SliderControl : public TypingControl {
 public:
  SliderControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc, const char* label)
      : TypingControl(panel, type.name, type.shape, label), unbound_((type.variant & VARIANT_UNBOUND) != 0) {
    const std::string name = type.name;
    if (name == "PercentControl") {
      minimum_ = 0, maximum_ = 100, suffix_ = " %";
    } else if (name == "AngleControl") {
      minimum_ = 0, maximum_ = 360, suffix_ = "\u00b0";
    } else {
      minimum_ = descOrEmpty(desc).range.min;
      maximum_ = descOrEmpty(desc).range.max;
    }
    if (maximum_ < minimum_) std::swap(minimum_, maximum_);
    // The range's width is the track width for the integer sliders; the others take the default.
    const int width = descOrEmpty(desc).range.width;
    const int track = type.shape == ValueShape::Int && width > 0 ? width : 100;
    setFieldSize(track + kTrackGap + kNumberWidth, kRowHeight);
  }

  bool takesText() const override { return true; }

  Rect track() const {
    const Rect f = field();
    return {f.x, f.y, f.w - kTrackGap - kNumberWidth, f.h};
  }
  Rect number() const {
    const Rect f = field();
    return {f.x + f.w - kNumberWidth, f.y, kNumberWidth, f.h};
  }
  // Entry 0 is the track, entry 1 the number.
  Rect entryRect(int entry) const override { return entry == 1 ? number() : track(); }
  Rect typingRect(int /*component*/) const override { return number(); }

  void press(int x, int y, int flags) override {
    if ((flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) != LWMOUSE_LEFT) return;
    if (number().contains(x, y)) {
      if (entry_.active()) return;
      panel().focused = this;
      focus(true);
      return;
    }
    if (entry_.active()) commit();
    dragging_ = true;
    dragTo(x, y, flags);
  }

  void dragTo(int x, int /*y*/, int /*flags*/) override {
    if (!dragging_) return;
    const Rect t = track();
    const double f = std::clamp(static_cast<double>(x - t.x - 2) / std::max(t.w - 5, 1), 0.0, 1.0);
    double v = minimum_ + f * (maximum_ - minimum_);
    if (shape() == ValueShape::Int) v = std::round(v);
    if (v == numbers_[0]) return;
    numbers_[0] = v;
    repaint();
    raiseEvent();
  }

  void release(int /*x*/, int /*y*/, int /*flags*/) override { dragging_ = false; }

  void focus(bool gained) override {
    if (gained) {
      const std::u32string n = formatNumber(numbers_[0], shape() == ValueShape::Int);
      entry_.begin(std::string(n.begin(), n.end()));
      repaint();
    } else if (entry_.active()) {
      commit();
    }
  }

 protected:
  void paintField(PixelBuffer& target, Rect /*f*/, bool ghosted) const override {
    const Rect t = track();
    const Rgb ink = hostColor(ghosted ? HostColor::GhostText : HostColor::SliderTrack);
    target.fill({t.x, t.y + t.h / 2 - 1, t.w, 3}, ink);
    const double span = maximum_ - minimum_;
    const double f = span > 0 ? std::clamp((numbers_[0] - minimum_) / span, 0.0, 1.0) : 0.0;
    const int knob = t.x + 2 + static_cast<int>(std::lround(f * (t.w - 5)));
    target.fill({knob - 2, t.y + 3, 5, t.h - 6}, ink);
    const Rect n = number();
    paintFieldBox(target, n, ghosted, entry_.active());
    const Rgb text = hostColor(ghosted ? HostColor::GhostText : HostColor::FieldText);
    if (entry_.active()) {
      paintText(target, decodeCp932Codepoints(entry_.buffer().c_str()), text, n);
    } else {
      std::u32string shown = formatNumber(numbers_[0], shape() == ValueShape::Int);
      shown += fromUtf8(suffix_);
      paintText(target, shown, text, n, 1);
    }
  }

 private:
  void commit() override {
    const std::string typed = entry_.buffer();
    entry_.end();
    char* end = nullptr;
    double v = std::strtod(typed.c_str(), &end);
    if (end == typed.c_str()) return repaint();
    if (shape() == ValueShape::Int) v = static_cast<int>(v);
    if (!unbound_) v = std::clamp(v, minimum_, maximum_);
    numbers_[0] = v;
    repaint();
    raiseEvent();
  }

  bool unbound_;
  double minimum_ = 0, maximum_ = 100;
  std::string suffix_;
  bool dragging_ = false;
};

}  // namespace

std::unique_ptr<HostControl> makeSliderControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc,
                                               const char* label) {
  return std::make_unique<SliderControl>(panel, type, desc, label);
}

}  // namespace simhost
