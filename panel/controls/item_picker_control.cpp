/*
 * A custom control showing a label and a field with the chosen scene item's name. A left click
 * opens a flat menu of the listed items; a right click (with PICK_CATEGORIES) opens a two-stage
 * menu, first the categories and then the items of one. The menu callbacks read the lists the
 * control fills, flat_ and inCategory_, while menuOpen_ stops refilling during a deployed menu. A
 * pick goes through shownItem, which finds the item again by name when the scene changed
 * meanwhile, and then select stores it, fills the name buffer and raises PICKER_CHOSEN. Values
 * pass as int item identifiers.
 */
#include "panel/controls/item_picker_control.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "host/host_globals.h"
#include "panel/builtin_glyphs.h"

namespace {

constexpr const char* kNone = "(none)";
constexpr const char* kNew = "(new)";
constexpr int kMenuKind = 18;
constexpr int kMenuWidth = 200;
constexpr int kDefaultFieldWidth = 150;  // with the 14 added: 164
constexpr int kDefaultHeight = 19;       // with the 8 added: 27
constexpr Rgb kFieldTop{182, 193, 182};
constexpr Rgb kFieldBottom{138, 149, 138};
constexpr Rgb kMarkerColor{0, 0, 0};

struct Category {
  int bit;
  const char* entry;
  int itemType;
};
// The order here is the order of the category menu, and categoryName and showCategoryMenu map
// indices back through it, skipping categories the filter leaves out.
constexpr Category kCategories[] = {
    {PICK_OBJECTS, "> Object", LWI_OBJECT},
    {PICK_BONES, "> Bone", LWI_BONE},
    {PICK_LIGHTS, "> Light", LWI_LIGHT},
    {PICK_CAMERAS, "> Camera", LWI_CAMERA},
};

// A left press is the left bit without the middle bit; the right button is taken to be both bits
// set.
bool leftButton(int flags) { return (flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) == LWMOUSE_LEFT; }
bool rightButton(int flags) { return (flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) == (LWMOUSE_LEFT | LWMOUSE_MIDDLE); }

}  // namespace

// Returns null when allocation fails.
Control* createItemPickerControl(GlobalFunc) { return new (std::nothrow) ItemPickerControl(); }

ItemPickerControl::~ItemPickerControl() {
  if (menus_ != nullptr) {
    // The menus were made through menus_, so they are destroyed only when it is known.
    if (flatMenu_ != nullptr) menus_->cmenuDestroy(flatMenu_);
    if (categoryMenu_ != nullptr) menus_->cmenuDestroy(categoryMenu_);
  }
}

bool ItemPickerControl::create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) {
  if (desc == nullptr) return false;
  applyDescription(*desc);
  keepPanel(panelServices, panel);
  // The label is read up to kMaxLabelBytes even when the text is not terminated within it.
  label_ = desc->label != nullptr ? std::string(desc->label, strnlen(desc->label, kMaxLabelBytes)) : std::string();
  filter_ = static_cast<int>(desc->words[1].number);
  // The third word is a writable buffer that select fills with up to kNameBytes bytes, so it must
  // hold at least that many.
  nameBuffer_ = static_cast<char*>(const_cast<void*>(desc->words[2].pointer));
  const GlobalFunc global = desc->words[0].global;
  // Without a global, items_ and menus_ stay null: every name shows "(none)" and no menu opens.
  if (global != nullptr) {
    items_ = static_cast<const LWItemInfo*>(lookUpGlobal(global, LWITEMINFO_GLOBAL));
    menus_ = static_cast<const ContextMenuFuncs*>(lookUpGlobal(global, LWCONTEXTMENU_GLOBAL));
  }
  // For example, the default field width 150 with a label 40 pixels wide gives 150 + 14 + 40 =
  // 204, and the default height gives 19 + 8 = 27.
  width_ = (desc->width != 0 ? desc->width : kDefaultFieldWidth) + 14 + draw_.textWidth(label_.c_str());
  height_ = (desc->height != 0 ? desc->height : kDefaultHeight) + 8;
  if (menus_ != nullptr) {
    LWPanPopupDesc flat{kMenuKind, kMenuWidth, &ItemPickerControl::flatCount, &ItemPickerControl::flatName};
    flatMenu_ = menus_->cmenuCreate(&flat, this);
    LWPanPopupDesc categories{kMenuKind, kMenuWidth, &ItemPickerControl::categoryCount,
                              &ItemPickerControl::categoryName};
    categoryMenu_ = menus_->cmenuCreate(&categories, this);
  }
  canvas_.setServices(lookUpRasterServices(global));
  // The canvas is 4 narrower and 8 shorter than the control, matching fieldRect and the 4-pixel
  // vertical offset used in fieldOnPanel.
  canvas_.create(width_ - 4, height_ - 8);
  finishCreation();
  redraw();
  return true;
}

// ---------------------------------------------------------------- value and state

bool ItemPickerControl::getValue(void* destination) {
  // A null destination writes to the bound value_, which is how select keeps a bound value
  // current.
  void* target = destination != nullptr ? destination : value_;
  if (target == nullptr) return false;
  const int id = static_cast<int>(itemIdValue(chosen_));
  std::memcpy(target, &id, sizeof id);
  return true;
}

bool ItemPickerControl::setValue(const void* source) {
  const void* from = source != nullptr ? source : value_;
  if (from == nullptr) return false;
  int id = 0;
  std::memcpy(&id, from, sizeof id);
  // The int is turned back into an item identifier; no check is made that the scene still has it.
  chosen_ = itemIdFromValue(static_cast<std::uint32_t>(id));
  redraw();
  return true;
}

void ItemPickerControl::setPosition(int x, int y) {
  CustomControl::setPosition(x, y);
  redraw();
}

void ItemPickerControl::setSize(int width, int height) {
  CustomControl::setSize(width, height);
  redraw();
}

void ItemPickerControl::setVisible(bool visible) {
  CustomControl::setVisible(visible);
  redraw();
}

void ItemPickerControl::setEnabled(bool enabled) {
  CustomControl::setEnabled(enabled);
  redraw();
}

// ---------------------------------------------------------------- names and lists

std::string ItemPickerControl::displayName(LWItemID item) const {
  // A null item, or no item info, shows "(none)".
  if (item == nullptr || items_ == nullptr) return kNone;
  const char* name = items_->name(item);
  // An identifier the scene no longer has names nothing.
  if (name == nullptr) return kNone;
  // When the scene's name is "(none)" and a name buffer exists, the buffer's text is shown
  // instead.
  if (nameBuffer_ != nullptr && std::strcmp(name, kNone) == 0) return nameBuffer_;
  if (items_->type(item) != LWI_BONE) return name;
  const char* objectName = kNone;
  // A bone is shown as its name and the first object found among its ancestors, for example "Thigh
  // <- Body", or with "(none)" when there is no such object. The text is cut to kNameBytes.
  for (LWItemID up = items_->parent(item); up != nullptr; up = items_->parent(up)) {
    if (items_->type(up) == LWI_OBJECT) {
      const char* found = items_->name(up);
      objectName = found != nullptr ? found : kNone;
      break;
    }
  }
  char text[kNameBytes];
  std::snprintf(text, sizeof text, "%s <- %s", name, objectName);
  return text;
}

// With PICK_ASK_OWNER the owner may leave an item out; a bone is asked about as its object.
bool ItemPickerControl::listed(LWItemID item, LWItemID askedAs) {
  if ((filter_ & PICK_ASK_OWNER) == 0) return true;
  event_ = ItemPickerEvent{PICKER_QUESTION, static_cast<int>(itemIdValue(askedAs)), 1};
  // The owner's reply is read from event_.answer after raise; zero leaves the item out.
  raise(&event_);
  (void)item;
  return event_.answer != 0;
}

void ItemPickerControl::collectFlat() {
  // Entry 0 is always null, the "(none)" entry, so choosing it clears the choice.
  flat_.items.assign(1, nullptr);
  if (items_ != nullptr) {
    for (LWItemID object = items_->first(LWI_OBJECT, nullptr); object != nullptr; object = items_->next(object)) {
      // Objects come first, each followed at once by its bones, then lights and cameras. A bone is
      // asked about even when its object was left out.
      if ((filter_ & PICK_OBJECTS) != 0 && listed(object, object)) flat_.items.push_back(object);
      if ((filter_ & PICK_BONES) == 0) continue;
      for (LWItemID bone = items_->first(LWI_BONE, object); bone != nullptr; bone = items_->next(bone)) {
        if (listed(bone, object)) flat_.items.push_back(bone);
      }
    }
    // This relies on kCategories[2] and [3] being the light and camera entries.
    for (const Category& c : {kCategories[2], kCategories[3]}) {
      if ((filter_ & c.bit) == 0) continue;
      for (LWItemID item = items_->first(c.itemType, nullptr); item != nullptr; item = items_->next(item)) {
        if (listed(item, item)) flat_.items.push_back(item);
      }
    }
  }
  flat_.name(*this);
  flat_.names.front() = kNone;
}

void ItemPickerControl::Entries::name(const ItemPickerControl& picker) {
  names.clear();
  // names is rebuilt parallel to items, so an index means the same entry in both.
  for (LWItemID item : items) names.push_back(picker.displayName(item));
}

ItemPickerControl::SceneView ItemPickerControl::sceneView() const {
  // A snapshot of every object with its bones, every light and every camera with the names they
  // display, ignoring the filter. It is compared before and after a menu to detect a changed
  // scene.
  SceneView view;
  if (items_ == nullptr) return view;
  for (const Category& c : kCategories) {
    // Bones are skipped here because they are added under their objects.
    if (c.bit == PICK_BONES) continue;
    for (LWItemID item = items_->first(c.itemType, nullptr); item != nullptr; item = items_->next(item)) {
      view.emplace_back(item, displayName(item));
      if (c.bit != PICK_OBJECTS) continue;
      for (LWItemID bone = items_->first(LWI_BONE, item); bone != nullptr; bone = items_->next(bone)) {
        view.emplace_back(bone, displayName(bone));
      }
    }
  }
  return view;
}

bool ItemPickerControl::shownItem(const Entries& shown, std::size_t entry, const SceneView& before,
                                  LWItemID& item) const {
  if (entry >= shown.items.size()) {
    // An entry past the list means no item and counts as resolved.
    item = nullptr;  // beyond the list: none
    return true;
  }
  item = shown.items[entry];
  // The "(none)" entry needs no check against the scene.
  if (item == nullptr) return true;
  const SceneView now = sceneView();
  // An unchanged scene means the stored identifier still names the item that was shown.
  if (now == before) return true;
  // The scene changed while the menu was open, and identifiers follow an
  // item's place in it: the entry's identifier may now name another item. It
  // is found again by the name it showed, when exactly one item has it now.
  int found = 0;
  // Zero matches or a name shown by two items, such as two bones both "Arm <- Body", gives false
  // and the caller selects nothing.
  for (const auto& [candidate, name] : now) {
    if (name != shown.names[entry]) continue;
    item = candidate;
    ++found;
  }
  return found == 1;
}

void ItemPickerControl::collectCategory(int category, std::vector<LWItemID>& into) const {
  into.clear();
  if (items_ == nullptr) return;
  // Bones are gathered from every object in turn. Unlike collectFlat, no category list consults
  // the filter or the owner.
  if (category == PICK_BONES) {
    for (LWItemID object = items_->first(LWI_OBJECT, nullptr); object != nullptr; object = items_->next(object)) {
      for (LWItemID bone = items_->first(LWI_BONE, object); bone != nullptr; bone = items_->next(bone)) {
        into.push_back(bone);
      }
    }
    return;
  }
  for (const Category& c : kCategories) {
    if (c.bit != category) continue;
    for (LWItemID item = items_->first(c.itemType, nullptr); item != nullptr; item = items_->next(item)) {
      into.push_back(item);
    }
  }
}

const char* ItemPickerControl::entryText(const Entries& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.names.size()) return nullptr;
  // The name is copied into text_ so the returned pointer stays valid until the next call.
  text_ = list.names[static_cast<std::size_t>(index)];
  return text_.c_str();
}

int ItemPickerControl::flatCount(void* self) noexcept {
  auto* picker = static_cast<ItemPickerControl*>(self);
  if (picker == nullptr) return 0;
  // Filled (and the owner asked) once per showing; an open menu keeps its entries.
  if (!picker->menuOpen_) picker->collectFlat();
  // The count adds one for "(new)" after the items. For example, two items plus the null entry
  // with PICK_NEW gives 4.
  return static_cast<int>(picker->flat_.items.size()) + ((picker->filter_ & PICK_NEW) != 0 ? 1 : 0);
}

const char* ItemPickerControl::flatName(void* self, int index) noexcept {
  auto* picker = static_cast<ItemPickerControl*>(self);
  if (picker == nullptr) return nullptr;
  if ((picker->filter_ & PICK_NEW) != 0 && static_cast<std::size_t>(index) == picker->flat_.items.size()) return kNew;
  return picker->entryText(picker->flat_, index);
}

int ItemPickerControl::categoryCount(void* self) noexcept {
  auto* picker = static_cast<ItemPickerControl*>(self);
  if (picker == nullptr) return 0;
  // category_ 0 is the first stage, counting only the categories the filter enables.
  if (picker->category_ == 0) {
    int n = 0;
    for (const Category& c : kCategories) n += (picker->filter_ & c.bit) != 0 ? 1 : 0;
    return n;
  }
  // The second stage is normally filled by showCategoryMenu before deploying; this refill serves a
  // menu asked for while not open.
  if (!picker->menuOpen_) {
    picker->collectCategory(picker->category_, picker->inCategory_.items);
    picker->inCategory_.name(*picker);
  }
  return static_cast<int>(picker->inCategory_.items.size());
}

const char* ItemPickerControl::categoryName(void* self, int index) noexcept {
  auto* picker = static_cast<ItemPickerControl*>(self);
  if (picker == nullptr) return nullptr;
  if (picker->category_ != 0) return picker->entryText(picker->inCategory_, index);
  for (const Category& c : kCategories) {
    if ((picker->filter_ & c.bit) == 0) continue;
    // The index counts down over enabled categories only. For example, with objects and lights
    // enabled, index 1 gives "> Light".
    if (index-- == 0) return c.entry;
  }
  return nullptr;
}

// ---------------------------------------------------------------- mouse and menus

PixelRect ItemPickerControl::fieldRect() const {
  // In canvas coordinates: from the end of the label to the canvas's right edge, over the canvas's
  // full height.
  return PixelRect{labelWidth(), 0, width_ - 4, height_ - 8};
}

PixelRect ItemPickerControl::fieldOnPanel() const {
  const PixelRect f = fieldRect();
  return PixelRect{x_ + f.left, y_ + 4 + f.top, x_ + f.right, y_ + 4 + f.bottom};
}

int ItemPickerControl::onMouseButton(int flags, int x, int y) {
  // Only presses on the field of a shown, enabled control count, and the event is never reported
  // as handled.
  if ((flags & LWMOUSE_DOWN) == 0 || !shown_ || !isEnabled()) return 0;
  if (!fieldOnPanel().contains(x, y)) return 0;
  if (leftButton(flags)) showFlatMenu();
  else if (rightButton(flags) && (filter_ & PICK_CATEGORIES) != 0) showCategoryMenu();
  return 0;
}

void ItemPickerControl::showFlatMenu() {
  if (menus_ == nullptr || flatMenu_ == nullptr) return;
  // The list is filled here, so the count callback, running with menuOpen_ set, keeps these very
  // entries.
  collectFlat();
  int initial = 0;
  // The search starts at 1 so that no choice highlights "(none)", the default entry 0.
  for (std::size_t i = 1; i < flat_.items.size(); ++i) {
    if (chosen_ != nullptr && flat_.items[i] == chosen_) initial = static_cast<int>(i);
  }
  // The snapshot must be taken before the menu opens so shownItem can tell whether the scene
  // changed meanwhile.
  const SceneView before = sceneView();
  menuOpen_ = true;
  const int entry = menus_->cmenuDeploy(flatMenu_, draw_.panel, initial);
  menuOpen_ = false;
  // A negative entry leaves the choice as it was.
  if (entry < 0) return;
  const bool withNew = (filter_ & PICK_NEW) != 0;
  // The entry after the last item is "(new)". It raises PICKER_NEW with the current choice and
  // selects nothing.
  if (withNew && static_cast<std::size_t>(entry) == flat_.items.size()) {
    event_ = ItemPickerEvent{PICKER_NEW, static_cast<int>(itemIdValue(chosen_)), 1};
    raise(&event_);
    return;
  }
  LWItemID item = nullptr;
  if (shownItem(flat_, static_cast<std::size_t>(entry), before, item)) select(item);
}

void ItemPickerControl::showCategoryMenu() {
  if (menus_ == nullptr || categoryMenu_ == nullptr) return;
  // With category_ 0 the same menu shows the category stage.
  category_ = 0;
  int entry = menus_->cmenuDeploy(categoryMenu_, draw_.panel, 0);
  if (entry < 0) return;
  int chosenCategory = 0;
  // The entry is mapped back to a category bit by the same skipping of disabled categories as
  // categoryName uses.
  for (const Category& c : kCategories) {
    if ((filter_ & c.bit) == 0) continue;
    if (entry-- == 0) {
      chosenCategory = c.bit;
      break;
    }
  }
  if (chosenCategory == 0) return;
  category_ = chosenCategory;
  collectCategory(chosenCategory, inCategory_.items);
  inCategory_.name(*this);
  const SceneView before = sceneView();
  menuOpen_ = true;
  // The same menu is deployed again, now listing the items of the chosen category.
  entry = menus_->cmenuDeploy(categoryMenu_, draw_.panel, 0);
  menuOpen_ = false;
  // category_ is reset so the next opening starts at the categories again.
  category_ = 0;
  if (entry < 0) return;
  // The entry counts in the list as the menu showed it.
  LWItemID item = nullptr;
  if (shownItem(inCategory_, static_cast<std::size_t>(entry), before, item)) select(item);
}

void ItemPickerControl::select(LWItemID item) {
  chosen_ = item;
  // The name buffer gets the displayed name, cut to kNameBytes.
  if (nameBuffer_ != nullptr) std::snprintf(nameBuffer_, kNameBytes, "%s", displayName(item).c_str());
  redraw();
  // With CONTROL_KEEP_BOUND the new identifier is written to the bound value before the owner
  // hears of it.
  if ((flags_ & CONTROL_KEEP_BOUND) != 0) getValue(nullptr);
  event_ = ItemPickerEvent{PICKER_CHOSEN, static_cast<int>(itemIdValue(item)), 1};
  raise(&event_);
}

// ---------------------------------------------------------------- rendering

void ItemPickerControl::render() {
  if (!beginRender(canvas_)) return;
  const int innerHeight = height_ - 8;
  // The label is centred vertically in the canvas height.
  const int labelTop = innerHeight / 2 - draw_.textHeight() / 2;
  if (ghosted()) canvas_.shadowedText(label_.c_str(), 4, labelTop);
  else canvas_.text(label_.c_str(), LWP_NORMAL, 4, labelTop);

  const PixelRect field = fieldRect();
  canvas_.gradientFrame(kGradientFrameColor, kFieldTop, kFieldBottom, field.x(), field.y(), field.width(),
                        field.height());
  const std::string name = displayName(chosen_);
  const int nameTop = draw_.textTop(field.height());
  if (ghosted()) canvas_.shadowedText(name.c_str(), field.left + 6, nameTop);
  else canvas_.text(name.c_str(), LWP_NORMAL, field.left + 6, nameTop);

  const Glyph& marker = builtInGlyph(GLYPH_DOWN);
  // The down marker sits 13 pixels in from the field's right edge, about mid-height, embossed when
  // ghosted.
  const int markerX = field.right - 13;
  const int markerY = field.height() / 2 - 2;
  if (ghosted()) canvas_.embossedGlyph(marker, markerX, markerY);
  else canvas_.glyph(marker, kMarkerColor, markerX, markerY);
}
