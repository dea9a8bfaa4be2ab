// Entry fields: numbers ("NumControl", "FloatControl"), vectors of three
// ("VecControl", "FVecControl", the colour controls), texts ("EditControl",
// file and folder names) and their read-only "...InfoControl" forms.
//
// A click into a field (one row of a vector) gives it the text focus with
// its text selected; typing replaces it, Enter or a click elsewhere commits:
// the value is parsed, stored, and the event raised. Text that is not a
// number leaves the value as it was, without an event.

#include <algorithm>
#include <cstdlib>

#include "simhost/control_paint.h"
#include "simhost/control_types.h"
#include "simhost/host_font.h"
#include "simhost/panel.h"
#include "simhost/typing_control.h"

namespace simhost {

namespace {

constexpr int kRowGap = 2;

class EntryControl : public TypingControl {
 public:
  EntryControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc, const char* label)
      : TypingControl(panel, type.name, type.shape, label),
        readOnly_((type.variant & VARIANT_READ_ONLY) != 0),
        color_((type.variant & VARIANT_COLOR) != 0),
        path_((type.variant & VARIANT_PATH) != 0),
        components_(type.shape == ValueShape::Int3 || type.shape == ValueShape::Real3 ? 3 : 1),
        // Descriptor kinds 4 and 7 are distances, shown in metres.
        distance_(descKind(desc) == 4 || descKind(desc) == 7) {
    int w = type.shape == ValueShape::Int || type.shape == ValueShape::Int3 ? 64 : 80;
    if (type.shape == ValueShape::Text) {
      // The width in characters, which is also the text length.
      const int chars = descOrEmpty(desc).string.width;
      textLimit_ = chars > 0 ? chars : 256;
      w = std::clamp(chars > 0 ? chars : 20, 4, 50) * 7 + 8;
      if (path_) w += 24;
    }
    if (color_) w += 24;
    setFieldSize(w, components_ * kRowHeight + (components_ - 1) * kRowGap);
  }

  bool takesText() const override { return !readOnly_; }

  Rect entryRect(int entry) const override {
    const Rect f = field();
    const int i = std::clamp(entry, 0, components_ - 1);
    return {f.x, f.y + i * (kRowHeight + kRowGap), boxWidth(), kRowHeight};
  }

  void press(int x, int y, int flags) override {
    if (readOnly_ || (flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) != LWMOUSE_LEFT) return;
    for (int i = 0; i < components_; ++i)
      if (entryRect(i).contains(x, y)) {
        if (entry_.active() && i == component_) return;  // already typing here
        if (entry_.active()) commit();                    // another row of the vector
        component_ = i;
        panel().focused = this;
        focus(true);
        return;
      }
  }

  void focus(bool gained) override {
    if (gained) {
      entry_.begin(shown(component_));
      repaint();
    } else if (entry_.active()) {
      commit();
    }
  }

 protected:
  void paintField(PixelBuffer& target, Rect /*f*/, bool ghosted) const override {
    const Rgb ink = hostColor(ghosted ? HostColor::GhostText : HostColor::FieldText);
    for (int i = 0; i < components_; ++i) {
      const Rect r = entryRect(i);
      const bool editing = entry_.active() && i == component_;
      if (readOnly_)
        target.fill(r, hostColor(HostColor::Background));
      else
        paintFieldBox(target, r, ghosted, editing);
      if (editing && entry_.allSelected() && !entry_.buffer().empty()) {
        const Rect sel{r.x + 3, r.y + 3, std::min(HostFont::instance().width(entry_.buffer().c_str()) + 2, r.w - 6), r.h - 6};
        target.fill(sel, hostColor(HostColor::Selection));
        paintText(target, decodeCp932Codepoints(entry_.buffer().c_str()), hostColor(HostColor::SelectionText), r);
      } else if (editing) {
        const std::u32string t = decodeCp932Codepoints(entry_.buffer().c_str());
        paintText(target, t, ink, r);
        const int caret = r.x + 4 + HostFont::instance().width(t);
        target.fill({std::min(caret, r.x + r.w - 3), r.y + 3, 1, r.h - 6}, ink);
      } else {
        paintText(target, decodeCp932Codepoints(shown(i).c_str()), ink, r, shape() == ValueShape::Text ? -1 : 1);
      }
    }
    const Rect f = field();
    if (color_) {
      // The colour itself beside the numbers (0-255 components).
      const Rect swatch{f.x + boxWidth() + 4, f.y, 20, f.h};
      auto c = [&](int i) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(numbers_[static_cast<std::size_t>(i)]), 0, 255)); };
      target.fill(swatch, {c(0), c(1), c(2)});
      target.outline(swatch, hostColor(HostColor::FieldFrame));
    }
    if (path_) paintButton(target, {f.x + boxWidth() + 4, f.y, 20, kRowHeight}, U"...", false, ghosted);
  }

 private:
  int boxWidth() const { return field().w - (color_ || path_ ? 24 : 0); }

  // The text a component shows (code page 932 for texts, ASCII for numbers).
  std::string shown(int i) const {
    if (shape() == ValueShape::Text) return text_;
    const std::u32string n = formatNumber(numbers_[static_cast<std::size_t>(i)], integral());
    std::string s(n.begin(), n.end());
    if (distance_) s += " m";
    return s;
  }
  bool integral() const { return shape() == ValueShape::Int || shape() == ValueShape::Int3; }

  void commit() override {
    const std::string typed = entry_.buffer();
    entry_.end();
    if (shape() == ValueShape::Text) {
      text_ = typed.substr(0, static_cast<std::size_t>(std::max(textLimit_ - 1, 0)));
    } else {
      char* end = nullptr;
      const double v = std::strtod(typed.c_str(), &end);
      if (end == typed.c_str()) return repaint();  // not a number: the value stays, no event
      numbers_[static_cast<std::size_t>(component_)] = integral() ? static_cast<int>(v) : v;
    }
    repaint();
    raiseEvent();
  }

  bool readOnly_, color_, path_;
  int components_;
  bool distance_;
  int component_ = 0;
};

}  // namespace

std::unique_ptr<HostControl> makeEntryControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc,
                                              const char* label) {
  return std::make_unique<EntryControl>(panel, type, desc, label);
}

}  // namespace simhost
