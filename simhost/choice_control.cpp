// "ChoiceControl", "TabChoiceControl": one segment per choice text (items,
// a null-terminated array of code page 932 texts), in a row (vertical 0) or
// a column (vertical 1). A click on a segment chooses it: the value becomes
// its index and the event is raised.

#include <algorithm>
#include <vector>

#include "simhost/control_paint.h"
#include "simhost/control_types.h"
#include "simhost/host_font.h"

namespace simhost {

namespace {

// The chosen index lives in numbers_[0]. widths_ runs parallel to choices_, and entryRect places
// every segment from it, so pressing and painting agree on where each segment is.
class ChoiceControl : public HostControl {
 public:
  ChoiceControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc, const char* label)
      : HostControl(panel, type.name, type.shape, label),
        tabs_((type.variant & VARIANT_TABS) != 0),
        column_(descOrEmpty(desc).choice.vertical == 1) {
    // At most 256 texts are read; a null list yields no choices.
    if (const char* const* texts = descOrEmpty(desc).choice.items)
      for (int i = 0; texts[i] && i < 256; ++i) choices_.push_back(decodeCp932Codepoints(texts[i]));
    int total = 0, widest = 0;
    for (const auto& c : choices_) {
      // Each segment is its text's width plus 16 pixels.
      const int w = HostFont::instance().width(c) + 16;
      widths_.push_back(w);
      total += w;
      widest = std::max(widest, w);
    }
    // n is at least 1, so an empty list still gets a field one row high, and the field is at least
    // 20 pixels wide.
    const int n = std::max(static_cast<int>(choices_.size()), 1);
    if (column_)
      setFieldSize(std::max(widest, 20), n * kRowHeight);
    else
      setFieldSize(std::max(total, 20), kRowHeight);
  }

  Rect entryRect(int entry) const override {
    const Rect f = field();
    // An index out of range gives an empty rectangle.
    if (entry < 0 || entry >= static_cast<int>(choices_.size())) return {};
    if (column_) return {f.x, f.y + entry * kRowHeight, f.w, kRowHeight};
    int x = f.x;
    // In a row, a segment starts after the widths of the earlier ones: widths 30, 40, 50 put entry
    // 2 at f.x + 70.
    for (int i = 0; i < entry; ++i) x += widths_[static_cast<std::size_t>(i)];
    return {x, f.y, widths_[static_cast<std::size_t>(entry)], kRowHeight};
  }

  void press(int x, int y, int flags) override {
    if ((flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) != LWMOUSE_LEFT) return;
    // The first segment containing the point wins; a click outside every segment changes nothing
    // and raises no event.
    for (int i = 0; i < static_cast<int>(choices_.size()); ++i)
      if (entryRect(i).contains(x, y)) {
        numbers_[0] = i;
        repaint();
        raiseEvent();
        return;
      }
  }

 protected:
  void paintField(PixelBuffer& target, Rect f, bool ghosted) const override {
    // With no choices, only an empty field box is drawn.
    if (choices_.empty()) return paintFieldBox(target, f, ghosted);
    for (int i = 0; i < static_cast<int>(choices_.size()); ++i) {
      Rect r = entryRect(i);
      // A value outside the index range marks no segment as chosen.
      const bool chosen = static_cast<int>(numbers_[0]) == i;
      if (tabs_ && !chosen) r = {r.x, r.y + 2, r.w, r.h - 2};  // tabs not chosen stand lower
      paintButton(target, r, choices_[static_cast<std::size_t>(i)], chosen, ghosted);
    }
  }

 private:
  bool tabs_, column_;
  std::vector<std::u32string> choices_;
  std::vector<int> widths_;
};

}  // namespace

std::unique_ptr<HostControl> makeChoiceControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc,
                                               const char* label) {
  return std::make_unique<ChoiceControl>(panel, type, desc, label);
}

}  // namespace simhost
