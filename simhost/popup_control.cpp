// Fields that open a menu: "PopupControl", "PopDownControl" (the choice
// variant's texts), "CustomPopupControl" (the popup variant's count and name
// callbacks, given the control's user data), "LWListControl",
// "LWPickListControl" (the scene's items of the lwitem variant's type, after
// "(none)"; the value is the chosen item's identifier, 0 for none).
//
// A click on the field opens the menu below it (drawn over the panel in
// Panel::picture()); the next press chooses the row under it, or closes the
// menu when it misses. Choosing sets the value and raises the event.
//
// The module's callbacks are asked only while the panel is open: by then
// the module has given the control its user data.

#include <algorithm>
#include <vector>

#include "simhost/control_paint.h"
#include "simhost/control_types.h"
#include "simhost/host.h"
#include "simhost/host_font.h"
#include "simhost/panel.h"
#include "simhost/panel_service.h"

namespace simhost {

namespace {

constexpr int kMenuRow = 16;
constexpr int kMaxEntries = 200;

class PopupControl : public HostControl {
 public:
  PopupControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc, const char* label)
      : HostControl(panel, type.name, type.shape, label),
        items_((type.variant & VARIANT_ITEMS) != 0),
        callbacks_((type.variant & VARIANT_CALLBACKS) != 0) {
    const LWPanControlDesc& d = descOrEmpty(desc);
    int w = 0;
    if (callbacks_) {
      w = d.popup.width;
      count_ = d.popup.countFn;
      name_ = d.popup.nameFn;
    } else if (items_) {
      itemType_ = d.lwitem.itemType;
      w = d.lwitem.width;
    } else {
      if (const char* const* texts = d.choice.items)
        for (int i = 0; texts[i] && i < kMaxEntries; ++i) texts_.push_back(decodeCp932Codepoints(texts[i]));
      int widest = 0;
      for (const auto& t : texts_) widest = std::max(widest, HostFont::instance().width(t));
      w = widest + 30;
      // A wide popup gives its width where the choice's mode would be.
      if (std::string(type.name) == "PopupControl" && d.choice.vertical > 0) w = d.choice.vertical;
    }
    setFieldSize(std::max(w > 0 ? w : 120, 30), kRowHeight);
  }

  bool opensMenu() const override { return true; }

  Rect entryRect(int entry) const override {
    const Rect m = menuRect();
    if (m.empty()) return field();
    return {m.x + 2, m.y + 2 + entry * kMenuRow, m.w - 4, kMenuRow};
  }

  void press(int /*x*/, int /*y*/, int flags) override {
    if ((flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) != LWMOUSE_LEFT) return;
    menuEntries_ = entries();
    panel().menu = this;
  }

  Rect menuRect() const override {
    if (panel().menu != this) return {};
    const Rect f = field();
    int widest = 0;
    for (const auto& e : menuEntries_) widest = std::max(widest, HostFont::instance().width(e));
    const int h = static_cast<int>(menuEntries_.size()) * kMenuRow + 4;
    int y = f.y + f.h;
    if (y + h > panel().height()) y = std::max(f.y - h, 0);  // open upwards when there is no room below
    return {f.x, y, std::max(f.w, widest + 16), h};
  }

  void paintMenu(PixelBuffer& target) const override {
    const Rect m = menuRect();
    paintFieldBox(target, m, false);
    for (int i = 0; i < static_cast<int>(menuEntries_.size()); ++i) {
      const Rect r = entryRect(i);
      const bool chosen = i == chosenIndex();
      if (chosen) target.fill(r, hostColor(HostColor::Selection));
      paintText(target, menuEntries_[static_cast<std::size_t>(i)],
                hostColor(chosen ? HostColor::SelectionText : HostColor::FieldText), r);
    }
  }

  void menuPress(int x, int y) override {
    int row = -1;
    for (int i = 0; i < static_cast<int>(menuEntries_.size()); ++i)
      if (entryRect(i).contains(x, y)) row = i;
    panel().menu = nullptr;
    if (row < 0) return;
    numbers_[0] = items_ ? itemValue(row) : row;
    repaint();
    raiseEvent();
  }

 protected:
  void paintField(PixelBuffer& target, Rect f, bool ghosted) const override {
    paintButton(target, f, {}, false, ghosted);
    const std::vector<std::u32string> all = panel().isOpen() ? entries() : std::vector<std::u32string>{};
    const int i = chosenIndex();
    const std::u32string shown = i >= 0 && i < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(i)] : U"";
    paintText(target, shown, hostColor(ghosted ? HostColor::GhostText : HostColor::Label), {f.x, f.y, f.w - 14, f.h});
    // The drop marker.
    const Rgb ink = hostColor(ghosted ? HostColor::GhostText : HostColor::Label);
    for (int r = 0; r < 4; ++r) target.fill({f.x + f.w - 12 + r, f.y + f.h / 2 - 2 + r, 7 - 2 * r, 1}, ink);
  }

 private:
  std::vector<std::u32string> entries() const {
    std::vector<std::u32string> out;
    if (items_) {
      out.push_back(U"(none)");
      for (Item* item : sceneItems()) out.push_back(fromUtf8(item->name));
    } else if (callbacks_) {
      Host* h = Host::current();
      if (!count_ || !h || !panel().isOpen()) return out;
      ModuleCallScope call(panel().service(), *h);
      const int n = std::min(count_(userData()), kMaxEntries);
      for (int i = 0; i < n; ++i) {
        const char* t = name_ ? name_(userData(), i) : nullptr;
        out.push_back(decodeCp932Codepoints(t));
      }
    } else {
      out = texts_;
    }
    return out;
  }

  std::vector<Item*> sceneItems() const {
    std::vector<Item*> out;
    Host* h = Host::current();
    if (!h || itemType_ < LWI_OBJECT || itemType_ > LWI_BONE) return out;
    for (const auto& item : h->scene().items(itemType_)) out.push_back(item.get());
    return out;
  }

  int itemValue(int row) const {
    if (row <= 0) return 0;
    const auto items = sceneItems();
    if (row - 1 >= static_cast<int>(items.size())) return 0;
    return static_cast<int>(itemIdValue(Host::current()->id(*items[static_cast<std::size_t>(row - 1)])));
  }

  int chosenIndex() const {
    if (!items_) return static_cast<int>(numbers_[0]);
    const int value = static_cast<int>(numbers_[0]);
    const auto items = sceneItems();
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
      if (static_cast<int>(itemIdValue(Host::current()->id(*items[static_cast<std::size_t>(i)]))) == value) return i + 1;
    return 0;
  }

  bool items_, callbacks_;
  int itemType_ = LWI_OBJECT;
  LWPanCountFunc count_ = nullptr;
  LWPanNameFunc name_ = nullptr;
  std::vector<std::u32string> texts_;
  std::vector<std::u32string> menuEntries_;
};

}  // namespace

std::unique_ptr<HostControl> makePopupControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc,
                                              const char* label) {
  return std::make_unique<PopupControl>(panel, type, desc, label);
}

}  // namespace simhost
