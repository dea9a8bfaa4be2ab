#pragma once
// ItemPickerControl: chooses one scene item (object, bone, light or camera).
// A label and a gradient field with the chosen item's name and a drop
// marker; a left click opens a flat menu of the eligible items, a right click
// (when enabled) a category menu and then that category's items. Bones show
// with their object: "bone <- object".
//
// The menus are filled afresh each time they are shown, and the shown name is
// asked of the host at each drawing, so a deleted or renamed item is never
// shown under an old name. While a menu is open its entries stay as they were
// shown: the host may renumber, add or remove items meanwhile, and the entry
// the user picks must still be the item it showed.

#include <string>
#include <utility>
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
  // A menu's items with the names it showed for them.
  struct Entries {
    std::vector<LWItemID> items;
    std::vector<std::string> names;
    void name(const ItemPickerControl& picker);
  };
  // Every item of the scene with its display name: what tells whether the
  // scene changed under an open menu.
  using SceneView = std::vector<std::pair<LWItemID, std::string>>;

  PixelRect fieldRect() const;
  bool listed(LWItemID item, LWItemID askedAs);
  void collectFlat();
  void collectCategory(int category, std::vector<LWItemID>& into) const;
  SceneView sceneView() const;
  // The item the entry showed, as the scene is now; false when it cannot be told.
  bool shownItem(const Entries& shown, std::size_t entry, const SceneView& before, LWItemID& item) const;
  int categoryBits() const { return filter_ & (PICK_OBJECTS | PICK_BONES | PICK_LIGHTS | PICK_CAMERAS); }
  void select(LWItemID item);
  void showFlatMenu();
  void showCategoryMenu();
  const char* entryText(const Entries& list, int index);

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
  const ContextMenuFuncs* menus_ = nullptr;
  LWContextMenuID flatMenu_ = nullptr;
  LWContextMenuID categoryMenu_ = nullptr;
  int category_ = 0;  // 0 the top level, else one filter bit
  Entries flat_;                    // the flat menu as last filled, entry 0 none
  Entries inCategory_;              // the second step of the category menu
  bool menuOpen_ = false;           // a menu of this picker is on the screen: its entries stay
  std::string text_;  // a composed name handed to the host
  ItemPickerEvent event_;
  RasterCanvas canvas_;
};

// Registry creator.
Control* createItemPickerControl(GlobalFunc global);
