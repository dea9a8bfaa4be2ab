#pragma once
// ItemPickerControl: chooses one scene item (object, bone, light or camera).
// A label and a gradient field with the chosen item's name and a drop
// marker; a left click opens a flat menu of the eligible items, a right click
// (when enabled) a category menu and then that category's items. Bones show
// with their object: "bone <- object".
//
// The menus are filled afresh each time the host shows them, and the shown
// name is asked of the host at each drawing, so a deleted or renamed item is
// never shown under an old name.

#include <string>
#include <vector>

#include "lwsdk/lw_context_menu.h"
#include "lwsdk/lw_item_info.h"
#include "panel/custom_control.h"
#include "panel/glyph.h"
#include "panel/raster_canvas.h"

// Word 17: which items the menus offer.
enum ItemPickerFilter : int {
  PICK_OBJECTS = 0x01,
  PICK_BONES = 0x02,    // each after its object
  PICK_LIGHTS = 0x04,
  PICK_CAMERAS = 0x08,
  PICK_NEW = 0x10,      // end the flat menu with "(new)"
  PICK_CATEGORIES = 0x100,  // a right click opens the category menu
  PICK_ASK_OWNER = 0x200,   // ask the owner about every item (event kind 2)
};

enum ItemPickerEventKind : int {
  PICKER_CHOSEN = 0,    // item: the chosen one, 0 for none
  PICKER_NEW = 1,       // "(new)" was chosen
  PICKER_QUESTION = 2,  // should item be listed? The owner sets answer to 0 to leave it out
};

struct ItemPickerEvent {
  int kind = 0;
  int item = 0;
  int answer = 1;
};

class ItemPickerControl : public CustomControl {
 public:
  static constexpr int kMaxLabelBytes = 255;
  static constexpr int kNameBytes = 256;

  ItemPickerControl() = default;
  ~ItemPickerControl() override;

  bool create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) override;
  // The chosen item identifier, an int.
  bool getValue(void* destination) override;
  // Takes the identifier and redraws; no event.
  bool setValue(const void* source) override;
  void setPosition(int x, int y) override;
  void setSize(int width, int height) override;
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;
  int labelWidth() const override { return draw_.textWidth(label_.c_str()) + 10; }
  int onMouseButton(int flags, int x, int y) override;

  LWItemID chosen() const { return chosen_; }
  // What the field shows for an item.
  std::string displayName(LWItemID item) const;
  // The field on the panel, where clicks count.
  PixelRect fieldOnPanel() const;

 private:
  PixelRect fieldRect() const;
  bool listed(LWItemID item, LWItemID askedAs);
  void collectFlat();
  void collectCategory(int category, std::vector<LWItemID>& into) const;
  int categoryBits() const { return filter_ & (PICK_OBJECTS | PICK_BONES | PICK_LIGHTS | PICK_CAMERAS); }
  void select(LWItemID item);
  void showFlatMenu();
  void showCategoryMenu();
  const char* entryText(const std::vector<LWItemID>& list, int index);

  static int flatCount(void* self) noexcept;
  static const char* flatName(void* self, int index) noexcept;
  static int categoryCount(void* self) noexcept;
  static const char* categoryName(void* self, int index) noexcept;

 protected:
  void render() override;
  void copyToPanel() override { canvas_.blit(draw_.panel, x_, y_ + 4); }

 private:
  std::string label_;
  int filter_ = 0;
  char* nameBuffer_ = nullptr;  // word 18, may be null
  LWItemID chosen_ = nullptr;
  const LWItemInfo* items_ = nullptr;
  const LWContextMenuFuncs* menus_ = nullptr;
  LWContextMenuID flatMenu_ = nullptr;
  LWContextMenuID categoryMenu_ = nullptr;
  int category_ = 0;  // 0 the top level, else one filter bit
  std::vector<LWItemID> flat_;      // the flat menu as last filled, entry 0 none
  bool flatFresh_ = false;          // filled just before showing: the count callback keeps it
  std::vector<LWItemID> inCategory_;
  std::string text_;  // a composed name handed to the host
  ItemPickerEvent event_;
  RasterCanvas canvas_;
};

// Registry creator.
Control* createItemPickerControl(GlobalFunc global);
