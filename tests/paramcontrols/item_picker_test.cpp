// Item picker: the flat menu of eligible items with bones beside their
// object, "(new)", the owner's filter, and the two-step category menu; the
// user's menu answers come from the input script.

#include "panel/controls/item_picker_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_fixture.h"
#include "panel/control_table.h"
#include "simhost/context_menu_service.h"

namespace {

using paramcontrols::ControlFixture;
using Entries = std::vector<std::string>;

// Fixture whose scene is built in SetUp; the order the items are added here is the order the flat
// menu lists them and the order the owner is asked about them.
class ItemPicker : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    // The bones b1 and b2 are added after their object A, and the flat menu lists them as "b1 <-
    // A" and "b2 <- A" right after A.
    a = host.addItem(LWI_OBJECT, "A");
    b1 = host.addItem(LWI_BONE, "b1", a, a);
    b2 = host.addItem(LWI_BONE, "b2", b1, a);
    b = host.addItem(LWI_OBJECT, "B");
    l1 = host.addItem(LWI_LIGHT, "Key");
    l2 = host.addItem(LWI_LIGHT, "Fill");
    cam = host.addItem(LWI_CAMERA, "Camera");
  }

  // Binds the picker to `bound` with CONTROL_KEEP_BOUND, so after a choice the tests read the
  // chosen item's identifier as an int from `bound`. words[1] carries the PICK_ filter bits, and
  // words[2] carries the optional name buffer that receives the chosen item's name. The fixture
  // takes ownership through adopt.
  ItemPickerControl& make(int filter, char* nameBuffer = nullptr) {
    ControlDesc desc;
    desc.id = 1;
    desc.typeCode = CONTROL_ITEM_PICKER;
    desc.label = "Attach Item";
    desc.value = &bound;
    desc.flags = CONTROL_KEEP_BOUND;
    desc.x = 10;
    desc.y = 10;
    desc.words[0].global = global;
    desc.words[1].number = filter;
    desc.words[2].pointer = nameBuffer;
    Control* made = moduleControlRegistry().create(CONTROL_ITEM_PICKER, global);
    auto& picker = adopt(std::unique_ptr<ItemPickerControl>(static_cast<ItemPickerControl*>(made)));
    EXPECT_TRUE(picker.create(funcs, panel, &desc));
    picker.setEventHandler(&ItemPicker::record, this);
    return picker;
  }
  // PICKER_QUESTION events are the owner's filter: every item asked about is logged in `asked`,
  // and only the one equal to `hidden` gets answer 0, which leaves it out of the menu. Every other
  // event is logged as a kind and item pair.
  static void record(Control*, void* self, void* record) {
    auto& test = *static_cast<ItemPicker*>(self);
    auto& e = *static_cast<ItemPickerEvent*>(record);
    if (e.kind == PICKER_QUESTION) {
      test.asked.push_back(e.item);
      if (e.item == static_cast<int>(itemIdValue(test.hidden))) e.answer = 0;
      return;
    }
    test.events.push_back({e.kind, e.item});
  }
  // A press on the field, the menu answers, the release.
  void pick(ItemPickerControl& picker, std::vector<int> answers, simhost::MouseButton button = simhost::MouseButton::Left) {
    // Presses 20 pixels in from the field's left edge at half its height. The menu answers are
    // queued before the release and all play out in run(); an answer of -1 cancels the menu.
    const PixelRect f = picker.fieldOnPanel();
    input().moveTo(f.x() + 20, f.y() + f.height() / 2).press(button);
    for (int answer : answers) input().chooseMenuEntry(answer);
    input().release(button).run();
  }
  const simhost::ShownMenu& lastMenu() { return host.contextMenus().shown().back(); }
  static int id(LWItemID item) { return static_cast<int>(itemIdValue(item)); }

  // hidden stays null unless a test sets it, so by default no item is left out.
  LWItemID a, b1, b2, b, l1, l2, cam;
  LWItemID hidden = nullptr;
  int bound = 0;
  std::vector<std::pair<int, int>> events;
  std::vector<int> asked;
};

// The entries are "(none)", "A", "b1 <- A", "b2 <- A", "B", so answer 3 picks b2, the bones' own
// object sitting at index 1.
TEST_F(ItemPicker, FlatMenuListsObjectsWithTheirBones) {
  auto& picker = make(PICK_OBJECTS | PICK_BONES);
  open();
  pick(picker, {3});
  EXPECT_EQ(lastMenu().entries, (Entries{"(none)", "A", "b1 <- A", "b2 <- A", "B"}));
  EXPECT_EQ(lastMenu().initialEntry, 0);
  EXPECT_EQ(picker.chosen(), b2);
  EXPECT_EQ(bound, id(b2));
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{PICKER_CHOSEN, id(b2)}}));

  // Shown again at the chosen item; "(none)" raises kind 0 with item 0.
  pick(picker, {0});
  // The menu opens at entry 3 because b2 is the current choice.
  EXPECT_EQ(host.contextMenus().shown().back().initialEntry, 3);
  EXPECT_EQ(picker.chosen(), nullptr);
  EXPECT_EQ(events.back(), (std::pair<int, int>{PICKER_CHOSEN, 0}));
  EXPECT_EQ(bound, 0);
}

// Answer 6 is "(new)", listed after the camera. It raises PICKER_NEW and leaves the earlier choice
// of A in place.
TEST_F(ItemPicker, NewIsLastAndLeavesTheChoiceAlone) {
  auto& picker = make(PICK_OBJECTS | PICK_LIGHTS | PICK_CAMERAS | PICK_NEW);
  open();
  pick(picker, {1});
  ASSERT_EQ(picker.chosen(), a);
  pick(picker, {6});
  EXPECT_EQ(lastMenu().entries, (Entries{"(none)", "A", "B", "Key", "Fill", "Camera", "(new)"}));
  EXPECT_EQ(events.back().first, PICKER_NEW);
  EXPECT_EQ(picker.chosen(), a);
  // Cancelled: nothing changes.
  events.clear();
  pick(picker, {-1});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(picker.chosen(), a);
}

// A bone is asked about as its object: A, b1 and b2 each ask about A, then B is asked about. B is
// hidden, so it drops out of the menu.
TEST_F(ItemPicker, TheOwnerMayLeaveItemsOutAndIsAskedAboutBonesAsTheirObject) {
  hidden = b;
  auto& picker = make(PICK_OBJECTS | PICK_BONES | PICK_ASK_OWNER);
  open();
  pick(picker, {-1});
  EXPECT_EQ(lastMenu().entries, (Entries{"(none)", "A", "b1 <- A", "b2 <- A"}));
  EXPECT_EQ(asked, (std::vector<int>{id(a), id(a), id(a), id(b)}));
  EXPECT_EQ(picker.chosen(), nullptr);
}

// A right press opens the first step, which offers only the categories the filter allows. Answer 0
// takes "> Light", and answer 1 in the second step takes "Fill", which is l2.
TEST_F(ItemPicker, CategoryMenuWithOnlyLightsOffersLightAloneThenTheLights) {
  auto& picker = make(PICK_LIGHTS | PICK_CATEGORIES);
  open();
  pick(picker, {0, 1}, simhost::MouseButton::Right);
  const auto& shown = host.contextMenus().shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].entries, (Entries{"> Light"}));
  EXPECT_EQ(shown[1].entries, (Entries{"Key", "Fill"}));
  EXPECT_EQ(picker.chosen(), l2);
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{PICKER_CHOSEN, id(l2)}}));
}

// The first pick cancels the category step. The second takes "> Bone" (index 1) and then cancels
// the bone list, so neither pick raises an event.
TEST_F(ItemPicker, CancellingEitherStepOfTheCategoryMenuChangesNothing) {
  auto& picker = make(PICK_OBJECTS | PICK_BONES | PICK_CAMERAS | PICK_CATEGORIES);
  open();
  pick(picker, {-1}, simhost::MouseButton::Right);
  pick(picker, {1, -1}, simhost::MouseButton::Right);
  EXPECT_EQ(host.contextMenus().shown()[0].entries, (Entries{"> Object", "> Bone", "> Camera"}));
  EXPECT_EQ(host.contextMenus().shown().back().entries, (Entries{"b1 <- A", "b2 <- A"}));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(picker.chosen(), nullptr);
  // Without the category bit a right click does nothing.
  drop(&picker);
  auto& plain = make(PICK_OBJECTS);
  host.contextMenus().clearShown();
  pick(plain, {}, simhost::MouseButton::Right);
  EXPECT_TRUE(host.contextMenus().shown().empty());
}

// An object named "(none)" is added after the picker is made; the test expects it to show as the
// name buffer's text.
TEST_F(ItemPicker, NamesFollowTheSceneAndTheNameBuffer) {
  char buffer[256] = "Target";
  auto& picker = make(PICK_OBJECTS, buffer);
  const LWItemID placeholder = host.addItem(LWI_OBJECT, "(none)");
  EXPECT_EQ(picker.displayName(placeholder), "Target");
  EXPECT_EQ(picker.displayName(nullptr), "(none)");
  EXPECT_EQ(picker.displayName(b2), "b2 <- A");
  open();
  pick(picker, {2});
  EXPECT_STREQ(buffer, "B");
  // An identifier that no longer names an item shows as none.
  host.deleteItems({host.item(b), host.item(placeholder)});
  ASSERT_EQ(host.item(picker.chosen()), nullptr);
  EXPECT_EQ(picker.displayName(picker.chosen()), "(none)");
}

// While the menu is open the host deletes an item before the chosen one, and
// the identifiers after it move down: the menu keeps showing what it showed,
// and the choice is the item the user saw, or nothing when that cannot be told.
TEST_F(ItemPicker, AnOpenMenuKeepsItsEntriesAndTheChoiceIsTheItemItShowed) {
  host.addItem(LWI_OBJECT, "C");
  host.addItem(LWI_OBJECT, "Twin");
  host.addItem(LWI_OBJECT, "Twin");
  auto& picker = make(PICK_OBJECTS);
  open();
  const struct {
    const char* deleted;  // meanwhile
    int entry;
    const char* chosen;  // the chosen item's name afterwards; null for none
  } cases[] = {{"B", 3, "C"}, {"A", 4, nullptr}};  // the second Twin: two items have its name
  for (const auto& t : cases) {
    SCOPED_TRACE(t.deleted);
    events.clear();
    // The "module" log is counted first, so only faults logged during this case count.
    const std::size_t faults = host.logged("module").size();
    const Entries before = [&] {
      Entries names{"(none)"};
      for (const auto& item : host.scene().items(LWI_OBJECT)) names.push_back(item->name);
      return names;
    }();
    // The lambda runs while the next menu is shown and deletes the first object with the case's
    // name.
    host.contextMenus().whileNextMenuShown([this, &t] {
      for (const auto& item : host.scene().items(LWI_OBJECT)) {
        if (item->name == t.deleted) {
          host.deleteItems({item.get()});
          return;
        }
      }
    });
    pick(picker, {t.entry});
    EXPECT_EQ(lastMenu().entries, before);
    EXPECT_EQ(host.logged("module").size(), faults) << "the open menu's entries moved";
    if (t.chosen == nullptr) {
      EXPECT_EQ(picker.chosen(), nullptr);
      EXPECT_TRUE(events.empty());
    } else {
      ASSERT_NE(host.item(picker.chosen()), nullptr);
      EXPECT_EQ(host.item(picker.chosen())->name, t.chosen);
      EXPECT_EQ(bound, id(picker.chosen()));
    }
    // Resets the binding and the choice so the next case starts with nothing chosen.
    bound = 0;
    picker.setValue(nullptr);
  }
}

// While the picker exists the host holds two live menus for it.
TEST_F(ItemPicker, MenusAreDestroyedWithThePicker) {
  auto& picker = make(PICK_OBJECTS);
  EXPECT_EQ(host.contextMenus().liveMenus(), 2);
  drop(&picker);
  EXPECT_EQ(host.contextMenus().liveMenus(), 0);
}

}  // namespace
