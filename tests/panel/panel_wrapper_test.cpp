/*
 * Drives PanelWrapper against the recording fake host. Panels are built from ControlDesc lists of
 * logging box controls and host standard controls. Tests then check layout numbers, lookup,
 * groups, event relay, bound values, opening and closing, the modal dialog and rebuilds. The
 * fixture keeps the fake host, a registry filled with the box kinds, and the description array
 * alive around the wrapper. The user is played either directly through HostPanel calls or, during
 * runModal, through the panel's script of steps. Box controls log what reaches them, and
 * BoxControl's static live list and destroyed count show which controls exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "box_control.h"
#include "fake_panel_host.h"
#include "panel/panel_wrapper.h"
#include "panel/standard_control.h"
#include "panel/standard_kinds.h"

namespace {

using panel_fake::BoxControl;
using panel_fake::FakePanelHost;
using panel_fake::HostPanel;
using panel_fake::kBoxCode;

using Position = std::pair<int, int>;

// Fields are in aggregate order: width, height, layout, label, dx, dy, type, id, value. Tables
// therefore write items by position. For example, {50, 24, 1} is a 50 x 24 box with layout 1, and
// {} is a 30 x 20 box on layout 0.
struct Item {
  int width = 30, height = 20, layout = 0;
  const char* label = "";
  int dx = 0, dy = 0;
  int type = kBoxCode;
  int id = 0;  // 0: numbered in order from 1
  // The variable a control is bound to, which loadValues and storeValues copy through. nullptr
  // leaves the control unbound.
  void* value = nullptr;
};

std::vector<ControlDesc> describe(const std::vector<Item>& items) {
  std::vector<ControlDesc> descs;
  for (const Item& item : items) {
    ControlDesc desc;
    // An id of 0 takes the item's position in the list. The third item gets 3 whatever ids earlier
    // items were given.
    desc.id = item.id != 0 ? item.id : static_cast<int>(descs.size()) + 1;
    desc.typeCode = item.type;
    desc.label = item.label;
    desc.width = item.width;
    desc.height = item.height;
    desc.layoutFlags = item.layout;
    desc.x = item.dx;
    desc.y = item.dy;
    desc.value = item.value;
    descs.push_back(desc);
  }
  descs.emplace_back();  // id -1 ends the list
  return descs;
}

Position at(const Control* control) { return {control->x(), control->y()}; }

// findControl gives the base Control. The dynamic_cast yields nullptr for anything that is not a
// box, such as a standard control.
BoxControl* box(PanelWrapper& panel, int id) { return dynamic_cast<BoxControl*>(panel.findControl(id)); }

// Records what the owner of a panel is told.
struct Owner {
  // One call of the event handler, with the record exactly as the wrapper passed it.
  struct Event {
    PanelWrapper* panel;
    Control* control;
    void* record;
  };
  std::vector<Event> events;
  int builds = 0;
  BoxControl* kept = nullptr;  // a pointer the owner keeps to control 2
  // When set, the next event rebuilds the panel from these descriptions.
  std::vector<ControlDesc>* rebuildFrom = nullptr;

  static void onEvent(PanelWrapper* panel, Control* control, void* data, void* record) {
    auto* owner = static_cast<Owner*>(data);
    owner->events.push_back({panel, control, record});
    if (owner->rebuildFrom != nullptr) {
      // Clearing the pointer before create makes the rebuild happen once. Later events, including
      // those from the new controls, are only recorded.
      std::vector<ControlDesc>* descs = std::exchange(owner->rebuildFrom, nullptr);
      panel->create(&FakePanelHost::global, "Rebuilt", descs->data());
    }
  }
  static void onBuilt(PanelWrapper* panel, void* data) {
    auto* owner = static_cast<Owner*>(data);
    ++owner->builds;
    // Refetched after every build, because a rebuild replaces the control objects and the old
    // pointer would name a destroyed one.
    owner->kept = box(*panel, 2);
  }
};

class PanelWrapperTest : public ::testing::Test {
 protected:
  // Every test starts with the box kinds registered.
  PanelWrapperTest() {
    registry.fill(panel_fake::kBoxTable);
    // The destroyed count is static and shared by all tests, so it is reset here and each test
    // counts only its own destructions.
    BoxControl::destroyed = 0;
  }

  // descs is a member, so the array handed to create outlives the call and the build.
  bool build(const std::vector<Item>& items, const char* title = "Panel") {
    descs = describe(items);
    return panel.create(&FakePanelHost::global, title, descs.data());
  }
  HostPanel& hostPanel() { return host.lastPanel(); }

  // Members are destroyed in reverse order. The panel goes first, while the registry it refers to
  // and the fake host it built on still exist.
  FakePanelHost host;
  ControlRegistry registry;
  std::vector<ControlDesc> descs;
  PanelWrapper panel{registry};
};

// ---------------------------------------------------------------- layout

TEST_F(PanelWrapperTest, LayoutPlacesRowsColumnsSeparatorsAndTheLabelColumn) {
  // Each case gives items, the expected (x, y) of every control in panel order, and the panel's
  // width and height.
  struct Case {
    const char* name;
    std::vector<Item> items;
    std::vector<Position> positions;
    int width, height;
  };
  // The first control sits at 8, 5. Later controls in a row sit 5 past the previous one: 13 + 30
  // is 8 + 30 + 5. Column-flagged controls step by 120 instead. In the label case the column is
  // 36, and "Ab" lands at 8 + 36 - 12 while the unaligned control keeps x 8.
  const Case cases[] = {
      {"one row of three, then the next row",
       {{30, 20, 0}, {40, 22, 0}, {50, 24, 1}, {60, 18, 1}},
       {{8, 5}, {13 + 30, 5}, {18 + 30 + 40, 5}, {8, 24 + 2}},
       143, 46},
      {"described offsets move a control, a negative y pulls it up",
       {{30, 20, 1}, {40, 20, 1, "", 4, -10}},
       {{8, 5}, {12, 12}},
       57, 34},
      {"column flag places by column width",
       {{30, 20, 4}, {40, 20, 4}, {50, 20, 5}},
       {{8, 5}, {128, 5}, {248, 5}},
       303, 27},
      {"separator below a row, spanning the panel",
       {{30, 20, 1}, {0, 4, 0, "", 0, 0, CONTROL_SEPARATOR}, {40, 20, 1}},
       {{8, 5}, {0, 24}, {8, 26}},
       53, 48},
      {"top flag restarts at the top",
       {{30, 20, 1}, {40, 30, 9}},
       {{8, 5}, {8, 5}},
       53, 37},
      {"labels aligned on the widest label of the aligned controls",
       {{30, 20, 3, "Ab"}, {40, 20, 3, "Longer"}, {30, 20, 1, "VeryLongLabel"}},
       {{8 + 36 - 12, 5}, {8, 22}, {8, 39}},
       67, 61},
  };
  // The same wrapper is rebuilt for every case, so each build must replace the previous layout and
  // size completely.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(build(c.items));
    std::vector<Position> positions;
    // nextControl(nullptr) starts the walk and nullptr ends it.
    for (Control* control = panel.nextControl(nullptr); control != nullptr; control = panel.nextControl(control)) {
      positions.push_back(at(control));
    }
    EXPECT_EQ(positions, c.positions);
    EXPECT_EQ(panel.width(), c.width);
    EXPECT_EQ(panel.height(), c.height);
  }
}

// The panel is 8 + 5 + 100 = 113 wide, from its widest row. The tab strip and the separator each
// get exactly one "size 113 0", while the ordinary box is never resized.
TEST_F(PanelWrapperTest, SeparatorsAndTabStripsAreStretchedToThePanelWidth) {
  ASSERT_TRUE(build({{60, 12, 1, "", 0, 0, CONTROL_TAB_STRIP},
                     {100, 20, 1},
                     {0, 4, 0, "", 0, 0, CONTROL_SEPARATOR},
                     {30, 20, 1}}));
  EXPECT_EQ(panel.width(), 8 + 5 + 100);
  for (const int id : {1, 3}) {
    EXPECT_EQ(box(panel, id)->log, std::vector<std::string>{"size 113 0"}) << id;
  }
  EXPECT_TRUE(box(panel, 2)->log.empty());
}

TEST_F(PanelWrapperTest, LabelColumnIsComputedOrGiven) {
  ASSERT_TRUE(build({{30, 20, 3, "Ab"}, {30, 20, 3, "Middle"}, {30, 20, 1, "Much longer, not aligned"}}));
  // 36 comes from "Ab" and "Middle" only. The long label on a control without the align flag does
  // not count.
  EXPECT_EQ(panel.labelColumnWidth(), 36);
  panel.setLabelColumn(50);
  // A given column replaces the computed one, but controls move only when layout runs again: 8 +
  // 50 - 12 and 8 + 50 - 36.
  panel.layout();
  EXPECT_EQ(at(box(panel, 1)), Position(8 + 50 - 12, 5));
  EXPECT_EQ(at(box(panel, 2)), Position(8 + 50 - 36, 22));

  ASSERT_TRUE(build({{30, 20, 1, "Ab"}}));
  // A later build with no aligned control resets the column to 0.
  EXPECT_EQ(panel.labelColumnWidth(), 0) << "no control is aligned";
}

TEST_F(PanelWrapperTest, StandardControlsAreLaidOutWithTheirHostSizes) {
  int count = 3;
  double size = 1.5;
  // Standard controls are described at 0 x 0 and take their sizes from the host controls made for
  // them.
  ASSERT_TRUE(build({{0, 0, 3, "Count", 0, 0, STANDARD_NUM, 0, &count}, {0, 0, 3, "Size", 0, 0, STANDARD_FLOAT, 0, &size}}));
  const auto& controls = hostPanel().controls;
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(panel.labelColumnWidth(), 30);
  EXPECT_EQ(controls[0]->x, 8);
  // The label column is 30, so the "Size" control starts at 8 + 30 - 24. Its row begins at the
  // first control's host height plus 2.
  EXPECT_EQ(controls[1]->x, 8 + 30 - 24);
  EXPECT_EQ(controls[1]->y, controls[0]->h + 2);
}

TEST_F(PanelWrapperTest, NewPanelIsCentredOnTheScreen) {
  // One 137 x 20 box gives a 150 x 27 panel: 8 + 137 + 5 wide. The screen size comes from the
  // fake's metrics.
  ASSERT_TRUE(build({{137, 20, 1}}, "Centred"));
  EXPECT_EQ(hostPanel().title, "Centred");
  EXPECT_EQ(hostPanel().x, (1280 - 150) / 2);
  EXPECT_EQ(hostPanel().y, (1024 - 27) / 2);
  int x = 0, y = 0;
  EXPECT_EQ(panel.panelState(x, y), 0);
  // (1280 - 150) / 2 = 565 and (1024 - 27) / 2 = 498 by integer division. panelState reports 0 for
  // a closed panel but still fills in its place.
  EXPECT_EQ(Position(x, y), Position(565, 498));
  panel.setTitle("Renamed");
  EXPECT_EQ(hostPanel().title, "Renamed");
}

// ---------------------------------------------------------------- controls, groups, events, values

TEST_F(PanelWrapperTest, FindAndNextFollowThePanelOrder) {
  // The ids 7, 3 and 5 are out of order. nextControl follows panel order, not id order, and
  // findControl takes any id.
  ASSERT_TRUE(build({{30, 20, 0, "", 0, 0, kBoxCode, 7}, {30, 20, 0, "", 0, 0, kBoxCode, 3}, {30, 20, 1, "", 0, 0, kBoxCode, 5}}));
  EXPECT_EQ(panel.findControl(99), nullptr);
  EXPECT_EQ(panel.findControl(-1), nullptr);
  std::vector<int> ids;
  for (Control* control = panel.nextControl(nullptr); control != nullptr; control = panel.nextControl(control)) {
    ids.push_back(control->id());
    EXPECT_EQ(panel.findControl(control->id()), control);
  }
  EXPECT_EQ(ids, (std::vector<int>{7, 3, 5}));
  BoxControl stranger;
  // A control that belongs to no panel ends the walk with nullptr.
  EXPECT_EQ(panel.nextControl(&stranger), nullptr);
}

TEST_F(PanelWrapperTest, GroupsHoldTheirControlsInPanelOrderAndReachTheTabStrips) {
  // The {} items are default boxes with ids 2, 3 and 4. Item 1 is the only tab strip.
  ASSERT_TRUE(build({{60, 12, 1, "", 0, 0, CONTROL_TAB_STRIP}, {}, {}, {}, {30, 20, 1}}));
  static const int first[] = {2, 4, -1};
  static const int second[] = {5, 3, 99, -1};
  static const GroupTableEntry table[] = {{10, first}, {20, second}, {-1, nullptr}};
  // Each entry names a group id and an id list ended by -1. Id 99 names no control and is dropped.
  // The second group comes out as 3, 5 although listed as 5, 3, because groups keep panel order.
  panel.setGroups(table);
  const auto& groups = panel.groups();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].id, 10);
  EXPECT_EQ(groups[0].controls, (std::vector<Control*>{panel.findControl(2), panel.findControl(4)}));
  EXPECT_EQ(groups[1].id, 20);
  EXPECT_EQ(groups[1].controls, (std::vector<Control*>{panel.findControl(3), panel.findControl(5)}));
  EXPECT_EQ(box(panel, 1)->attached, &groups);
  EXPECT_EQ(box(panel, 2)->attached, nullptr) << "only tab strips take the groups";

  static const GroupTableEntry single[] = {{30, first}, {-1, nullptr}};
  // Setting groups again replaces the whole list rather than adding to it.
  panel.setGroups(single);
  ASSERT_EQ(panel.groups().size(), 1u);
  EXPECT_EQ(panel.groups()[0].id, 30);
}

TEST_F(PanelWrapperTest, EventsOfEveryControlReachTheOwnerHandler) {
  int count = 0;
  ASSERT_TRUE(build({{}, {0, 0, 1, "Count", 0, 0, STANDARD_NUM, 0, &count}}));
  box(panel, 1)->raise();  // no handler yet: dropped
  Owner owner;
  panel.setEventHandler(&Owner::onEvent, &owner);
  // The box passes a pointer to its current value as the record, so the owner reads 4.
  box(panel, 1)->current = 4;
  box(panel, 1)->raise();
  // userSetsInt stores the value in the host control and fires its event, as the host would. The
  // wrapper relays that event with a StandardEvent record.
  hostPanel().controls[0]->userSetsInt(9);
  ASSERT_EQ(owner.events.size(), 2u);
  EXPECT_EQ(owner.events[0].panel, &panel);
  EXPECT_EQ(owner.events[0].control, panel.findControl(1));
  EXPECT_EQ(*static_cast<int*>(owner.events[0].record), 4);
  EXPECT_EQ(owner.events[1].control, panel.findControl(2));
  EXPECT_EQ(static_cast<StandardEvent*>(owner.events[1].record)->integer, 9);
}

TEST_F(PanelWrapperTest, LoadAndStoreValuesMoveEveryBoundVariable) {
  int first = 11;
  int count = 5;
  ASSERT_TRUE(build({{30, 20, 0, "", 0, 0, kBoxCode, 0, &first}, {0, 0, 1, "Count", 0, 0, STANDARD_NUM, 0, &count}, {}}));
  // loadValues copies each bound variable into its control, both the box's current and the host
  // control's integer. storeValues copies back the other way. The third item is unbound.
  panel.loadValues();
  EXPECT_EQ(box(panel, 1)->current, 11);
  EXPECT_EQ(hostPanel().controls[0]->ints[0], 5);
  box(panel, 1)->current = 21;
  hostPanel().controls[0]->ints[0] = 8;
  panel.storeValues();
  EXPECT_EQ(first, 21);
  EXPECT_EQ(count, 8);
}

TEST_F(PanelWrapperTest, NotificationsReachEveryControlWithTheQualifiers) {
  ASSERT_TRUE(build({{30, 20, 0}, {30, 20, 1}}));
  // Qualifiers set on the host panel appear in every key log entry as 4. Each of the two boxes
  // receives all four notifications in order.
  hostPanel().qualifiers = 0x4;
  hostPanel().redraw(1);
  hostPanel().mouse(0xa0, 40, 10);
  hostPanel().pressKey('a');
  hostPanel().pressSecondKey('b');
  for (const int id : {1, 2}) {
    EXPECT_EQ(box(panel, id)->log,
              (std::vector<std::string>{"draw 1", "mouse 160 40 10", "key 4 97", "key 4 98"}))
        << id;
  }
}

// ---------------------------------------------------------------- open, close, position

TEST_F(PanelWrapperTest, ReopensWhereTheUserLeftIt) {
  // The panel is 150 x 27, as in the centring test.
  ASSERT_TRUE(build({{137, 20, 1}}));
  EXPECT_EQ(panel.open(0x40), 1);
  EXPECT_EQ(panel.isOpen(), 1);
  // openFlags records exactly what the wrapper passed to the host's open.
  EXPECT_EQ(hostPanel().openFlags, std::vector<int>{0x40});
  EXPECT_EQ(Position(hostPanel().w, hostPanel().h), Position(150, 27));
  // The user drags the open window to 300, 200. panelState returns 1 while the panel is open.
  hostPanel().userMovesTo(300, 200);
  int x = 0, y = 0;
  EXPECT_EQ(panel.panelState(x, y), 1);
  EXPECT_EQ(Position(x, y), Position(300, 200));
  hostPanel().userCloses();
  EXPECT_EQ(panel.isOpen(), 0);

  hostPanel().userMovesTo(0, 0);  // the host forgets; the wrapper does not
  EXPECT_EQ(panel.open(0), 1);
  // Reopening uses the place the wrapper saved at close, not the host's own position.
  EXPECT_EQ(Position(hostPanel().x, hostPanel().y), Position(300, 200));
  EXPECT_EQ(hostPanel().h, 27 + 35) << "room for the host's own buttons without 0x40";
  panel.close();
  EXPECT_FALSE(hostPanel().open);

  // A move while the panel is closed also sets where the next open puts it.
  panel.move(40, 50);
  EXPECT_EQ(Position(hostPanel().x, hostPanel().y), Position(40, 50));
  panel.open(0x40);
  EXPECT_EQ(Position(hostPanel().x, hostPanel().y), Position(40, 50));
}

TEST_F(PanelWrapperTest, WithoutPanelServicesEveryOperationDoesNothing) {
  host.offerPanelServices = false;
  // Create fails without panel services. Every later call must return 0, false or nullptr and make
  // no host panel.
  EXPECT_FALSE(build({{}, {}}));
  EXPECT_FALSE(panel.isBuilt());
  EXPECT_EQ(panel.findControl(1), nullptr);
  EXPECT_EQ(panel.nextControl(nullptr), nullptr);
  EXPECT_EQ(panel.open(0x40), 0);
  EXPECT_FALSE(panel.runModal(false, nullptr, 0));
  panel.close();
  panel.focus();
  panel.setTitle("t");
  panel.loadValues();
  panel.storeValues();
  panel.move(3, 4);
  int x = 0, y = 0;
  EXPECT_EQ(panel.panelState(x, y), 0);
  // move still records the place, so panelState reports 3, 4 although no host panel exists.
  EXPECT_EQ(Position(x, y), Position(3, 4));
  EXPECT_TRUE(host.panels.empty());
  EXPECT_TRUE(BoxControl::live.empty());
}

// ---------------------------------------------------------------- modal run

struct DialogSeen {
  // What look() copies out while the dialog is showing. The OK and Cancel controls exist only
  // during runModal.
  int width = 0, height = 0;
  Position ok, cancel;
  std::vector<std::string> okLog;
  std::string okLabel, cancelLabel;
  int okWidth = 0, okHeight = 0;
  GlobalFunc okGlobal = nullptr;
};

// A script step that notes the dialog as the user sees it.
std::function<void(HostPanel&)> look(PanelWrapper& panel, DialogSeen& seen) {
  // The step captures by reference, so panel and seen must outlive the run, as test locals do.
  return [&panel, &seen](HostPanel& host) {
    seen.width = host.w;
    seen.height = host.h;
    // Here the wrapper's dialog buttons are box controls, so the cast succeeds and their label,
    // size and global can be read.
    auto* ok = dynamic_cast<BoxControl*>(panel.okControl());
    auto* cancel = dynamic_cast<BoxControl*>(panel.cancelControl());
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    seen.ok = at(ok);
    seen.cancel = at(cancel);
    seen.okLabel = ok->label;
    seen.cancelLabel = cancel->label;
    seen.okWidth = ok->width();
    seen.okHeight = ok->height();
    seen.okGlobal = ok->global;
  };
}

// With buttons at the bottom, the 150-wide panel is widened to 220. OK sits at x 20 and Cancel at
// x 120, each 80 x 19, 5 below the controls, and the window gains 35 in height. After the run the
// width stays, the height drops back and only the original box is live.
TEST_F(PanelWrapperTest, DialogWithBottomButtonsIsWidenedAndKeepsTheWidth) {
  struct Case {
    const char* button;
    bool accepted;
  };
  for (const Case c : {Case{"OK", true}, Case{"Cancel", false}}) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(build({{137, 20, 1}}));
    ASSERT_EQ(panel.width(), 150);
    const int h = panel.height();
    DialogSeen seen;
    // The first step records the dialog. The second clicks 5 pixels inside the chosen button.
    hostPanel().script = {look(panel, seen), [&](HostPanel& host) {
                            const Position place = std::string(c.button) == "OK" ? seen.ok : seen.cancel;
                            host.click(place.first + 5, place.second + 5);
                          }};
    EXPECT_EQ(panel.runModal(false, nullptr, 0x01), c.accepted);
    EXPECT_EQ(seen.ok, Position(20, h + 5));
    EXPECT_EQ(seen.cancel, Position(120, h + 5));
    EXPECT_EQ(Position(seen.width, seen.height), Position(220, h + 35));
    EXPECT_EQ(seen.okLabel, "OK");
    EXPECT_EQ(seen.cancelLabel, "Cancel");
    EXPECT_EQ(Position(seen.okWidth, seen.okHeight), Position(80, 19));
    EXPECT_EQ(seen.okGlobal, &FakePanelHost::global);
    EXPECT_EQ(hostPanel().openFlags, std::vector<int>{LWPANF_NOBUTTONS | LWPANF_PASSALLKEYS})
        << "no host buttons, not blocking, Enter and Esc to the dialog";
    EXPECT_EQ(panel.width(), 220) << "the widening stays";
    EXPECT_EQ(panel.height(), h) << "the button area goes";
    EXPECT_EQ(panel.okControl(), nullptr);
    EXPECT_EQ(panel.cancelControl(), nullptr);
    EXPECT_EQ(panel.modalFlags(), 0);
    EXPECT_EQ(BoxControl::live.size(), 1u) << "the dialog's buttons are destroyed";
  }
}

// With buttons on the right, both sit at x 160, 10 past the 150-wide panel, at y 2 and y 24. The
// window is 150 + 100 = 250 wide and 54 tall, and that height stays in the panel afterwards.
TEST_F(PanelWrapperTest, DialogWithButtonsOnTheRightGrowsSideways) {
  ASSERT_TRUE(build({{137, 20, 1}}));
  DialogSeen seen;
  hostPanel().script = {look(panel, seen), [&](HostPanel& host) { host.click(seen.ok.first + 1, seen.ok.second + 1); }};
  EXPECT_TRUE(panel.runModal(true, nullptr, 0));
  EXPECT_EQ(seen.ok, Position(160, 2));
  EXPECT_EQ(seen.cancel, Position(160, 24));
  EXPECT_EQ(Position(seen.width, seen.height), Position(250, 54));
  EXPECT_EQ(panel.width(), 150);
  EXPECT_EQ(panel.height(), 54) << "the minimum height stays";
}

TEST_F(PanelWrapperTest, DialogDrawsItsButtonAreaBeforeTheControls) {
  for (const bool right : {false, true}) {
    SCOPED_TRACE(right ? "right" : "bottom");
    ASSERT_TRUE(build({{137, 20, 1}}));
    // A single redraw during the run, to capture what the dialog paints.
    hostPanel().script = {[](HostPanel& host) { host.redraw(1); }};
    panel.runModal(right, nullptr, 0);
    // A border over the button area comes first, then a grey box inset one pixel on every side: 0
    // 27 220 35 becomes 1 28 218 33. Only after that do the controls draw.
    const std::vector<std::string> expected =
        right ? std::vector<std::string>{"border 1 150 0 100 54", "box 128 128 128 151 1 98 52"}
              : std::vector<std::string>{"border 1 0 27 220 35", "box 128 128 128 1 28 218 33"};
    EXPECT_EQ(hostPanel().drawing, expected);
    EXPECT_EQ(box(panel, 1)->log, std::vector<std::string>{"draw 1"});
  }
}

TEST_F(PanelWrapperTest, DialogClosesAtTheReleaseAfterAButtonDecided) {
  ASSERT_TRUE(build({{137, 20, 1}}));
  DialogSeen seen;
  std::vector<bool> openAfter;
  // A press and release on empty space both pass on to the controls. The press on Cancel decides
  // the result, but the panel closes only at the following release, and that release is not passed
  // on.
  hostPanel().script = {
      look(panel, seen),
      [](HostPanel& host) { host.mouse(LWMOUSE_LEFT | LWMOUSE_DOWN, 2, 2); },
      [&](HostPanel& host) {
        host.mouse(LWMOUSE_LEFT, 2, 2);  // no button pressed: the release goes on to the controls
        openAfter.push_back(host.open);
      },
      [&](HostPanel& host) {
        host.mouse(LWMOUSE_LEFT | LWMOUSE_DOWN, seen.cancel.first + 2, seen.cancel.second + 2);
        openAfter.push_back(host.open);
      },
      [&](HostPanel& host) {
        host.mouse(LWMOUSE_LEFT, seen.cancel.first + 2, seen.cancel.second + 2);
        openAfter.push_back(host.open);
      },
  };
  EXPECT_FALSE(panel.runModal(false, nullptr, 0));
  EXPECT_EQ(openAfter, (std::vector<bool>{true, true, false}));
  const std::vector<std::string>& log = box(panel, 1)->log;
  EXPECT_EQ(log.size(), 3u) << "the closing release is not passed on";
  // The last logged event is the Cancel press at 120 + 2 and 27 + 5 + 2. Before it come the press
  // and release at 2, 2.
  EXPECT_EQ(log.back(), "mouse 160 122 34");
}

TEST_F(PanelWrapperTest, EnterAcceptsAndEscCancelsEveryDialog) {
  struct Case {
    int key;
    bool accepted;
  };
  // Both codes for Enter, and the keypad Enter, accept; 27 cancels. Any other key leaves the
  // dialog open until the script ends and the host closes it, which counts as not accepted.
  const Case cases[] = {
      {13, true},
      {27, false},
      {LWDK_RETURN, true},     // the host may send Enter as either code
      {LWDK_PAD_ENTER, true},  // the keypad's Enter
      {'a', false},            // the host closes it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key);
    ASSERT_TRUE(build({{137, 20, 1}}));
    hostPanel().script = {[&](HostPanel& host) { host.pressKey(c.key); }};
    EXPECT_EQ(panel.runModal(false, nullptr, 0), c.accepted);
    EXPECT_EQ(box(panel, 1)->log.back(), "key 0 " + std::to_string(c.key)) << "the key reaches the controls too";
  }
}

TEST_F(PanelWrapperTest, SecondKeyNeverClosesTheDialog) {
  ASSERT_TRUE(build({{137, 20, 1}}));
  bool openAfter = false;
  hostPanel().script = {[&](HostPanel& host) {
    // A second key of 13 leaves the dialog open. The run ends unaccepted when the script runs out
    // and the host closes the panel.
    host.pressSecondKey(13);
    openAfter = host.open;
  }};
  EXPECT_FALSE(panel.runModal(false, nullptr, 0));
  EXPECT_TRUE(openAfter);
}

TEST_F(PanelWrapperTest, DialogActivatesTheGivenControlAndRemembersWhereItClosed) {
  ASSERT_TRUE(build({{137, 20, 1}}));
  hostPanel().script = {[](HostPanel& host) { host.userMovesTo(70, 80); }};
  // The given control receives "activate" before anything else. The user's last move is saved
  // although the run returns false.
  EXPECT_FALSE(panel.runModal(false, panel.findControl(1), 0)) << "closed by the host";
  EXPECT_EQ(box(panel, 1)->log.front(), "activate");
  int x = 0, y = 0;
  EXPECT_EQ(panel.panelState(x, y), 0);
  EXPECT_EQ(Position(x, y), Position(70, 80));
}

// This registry has no kind for the dialog buttons. The dialog still runs without them and shows
// no error box. The click at 25, 35 lands where OK would be and does nothing, and Enter still
// accepts. The widening to 220 still happens.
TEST_F(PanelWrapperTest, DialogRunsWithoutButtonsWhenTheModuleHasNone) {
  ControlRegistry noButton;
  noButton.fill(panel_fake::kNoButtonTable);
  PanelWrapper dialog(noButton);
  descs = describe({{137, 20, 1}});
  ASSERT_TRUE(dialog.create(&FakePanelHost::global, "Dialog", descs.data()));
  bool hadButtons = true;
  hostPanel().script = {[&](HostPanel& host) {
    hadButtons = dialog.okControl() != nullptr || dialog.cancelControl() != nullptr;
    host.redraw(1);
    host.click(25, 35);
    host.pressKey(13);
  }};
  EXPECT_TRUE(dialog.runModal(false, nullptr, 0));
  EXPECT_FALSE(hadButtons);
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ(dialog.width(), 220);
}

// ---------------------------------------------------------------- faults

TEST_F(PanelWrapperTest, UnregisteredCodeIsRefusedAndThePanelStaysUsable) {
  // The second item's code is not registered, so build reports false and one error box shows its
  // first line. The panel is still built without control 2, and control 3 moves up beside control
  // 1 at 13 + 30.
  EXPECT_FALSE(build({{30, 20, 0}, {30, 20, 0, "", 0, 0, 0x20000003}, {40, 20, 1}}));
  EXPECT_EQ(host.errors, std::vector<std::string>{"None Register Control"});
  ASSERT_TRUE(panel.isBuilt());
  EXPECT_NE(panel.findControl(1), nullptr);
  EXPECT_EQ(panel.findControl(2), nullptr);
  EXPECT_EQ(at(panel.findControl(3)), Position(13 + 30, 5)) << "the row closes up";
  // The partly built panel still runs a dialog that Enter accepts.
  hostPanel().script = {[](HostPanel& host) { host.pressKey(13); }};
  EXPECT_TRUE(panel.runModal(false, nullptr, 0));

  host.offerMessages = false;  // no error box to show: still refused quietly
  EXPECT_FALSE(build({{30, 20, 0, "", 0, 0, 0x20000003}}));
  // A refused control still leaves a built panel, even with no error box to show.
  EXPECT_TRUE(panel.isBuilt());
}

TEST_F(PanelWrapperTest, RebuildFreesTheOldControlsAndTellsTheOwner) {
  Owner owner;
  // Both handlers are set before the first build, and they must carry over to the rebuilt panel.
  panel.setBuiltHandler(&Owner::onBuilt, &owner);
  panel.setEventHandler(&Owner::onEvent, &owner);
  static const int ids[] = {2, 3, -1};
  static const GroupTableEntry table[] = {{1, ids}, {-1, nullptr}};
  ASSERT_TRUE(build({{30, 20, 0}, {30, 20, 0}, {30, 20, 1}}));
  panel.setGroups(table);
  EXPECT_EQ(owner.builds, 1);
  ASSERT_NE(owner.kept, nullptr);
  // The move before the rebuild is kept: the new host panel appears at 300, 200.
  panel.move(300, 200);
  HostPanel* firstPanel = &hostPanel();

  ASSERT_TRUE(build({{30, 20, 0}, {50, 20, 0}, {30, 20, 1}}));
  // The three old boxes are destroyed and the old host panel is destroyed. The built handler runs
  // again and hands the owner the new 50-wide control 2.
  EXPECT_EQ(BoxControl::destroyed, 3) << "the old controls are gone";
  EXPECT_EQ(BoxControl::live.size(), 3u);
  EXPECT_TRUE(firstPanel->destroyed) << "and their host panel";
  EXPECT_NE(&hostPanel(), firstPanel);
  EXPECT_EQ(owner.builds, 2);
  EXPECT_EQ(owner.kept, box(panel, 2));
  EXPECT_EQ(owner.kept->width(), 50) << "the owner holds the new control";
  EXPECT_EQ(Position(hostPanel().x, hostPanel().y), Position(300, 200)) << "a rebuilt panel stays put";

  // An event from a new control reaches the handler once, with the new control.
  owner.kept->raise();
  ASSERT_EQ(owner.events.size(), 1u) << "the handler serves the new controls";
  EXPECT_EQ(owner.events[0].control, owner.kept);
  ASSERT_EQ(panel.groups().size(), 1u);
  // The groups set before the rebuild now resolve to the new controls 2 and 3.
  EXPECT_EQ(panel.groups()[0].controls, (std::vector<Control*>{panel.findControl(2), panel.findControl(3)}));
}

TEST_F(PanelWrapperTest, RebuildFromInsideAnEventFreesTheOldControlsAfterIt) {
  Owner owner;
  panel.setBuiltHandler(&Owner::onBuilt, &owner);
  panel.setEventHandler(&Owner::onEvent, &owner);
  // Control 1 is a button, so the press at 10, 10 raises its event. That event rebuilds the panel
  // from next.
  ASSERT_TRUE(build({{30, 20, 0, "", 0, 0, CONTROL_BUTTON}, {40, 20, 1}}));
  std::vector<ControlDesc> next = describe({{30, 20, 0}, {60, 20, 1}});
  owner.rebuildFrom = &next;
  hostPanel().mouse(LWMOUSE_LEFT | LWMOUSE_DOWN, 10, 10);  // presses the button, whose event rebuilds
  EXPECT_EQ(owner.events.size(), 1u);
  EXPECT_EQ(owner.builds, 2);
  // Both old controls, including the button whose event was running, are destroyed after the event
  // returns. The two new controls are live.
  EXPECT_EQ(BoxControl::destroyed, 2);
  EXPECT_EQ(BoxControl::live.size(), 2u);
  EXPECT_EQ(owner.kept->width(), 60);
}

// An owner ended from inside an event (the host destroyed it during a dialog
// the event opened) takes its panel with it: the relay touches nothing of
// the freed wrapper on the way back (the sanitizer build shows any touch).
TEST_F(PanelWrapperTest, AWrapperEndedByItsOwnEventIsNotTouchedAfterIt) {
  // The handler destroys the wrapper, and with it the box whose raise is still running.
  struct EndingOwner {
    std::unique_ptr<PanelWrapper> panel;
    int events = 0;
    static void onEvent(PanelWrapper*, Control*, void* data, void*) {
      auto* owner = static_cast<EndingOwner*>(data);
      ++owner->events;
      owner->panel.reset();
    }
  };
  EndingOwner owner;
  owner.panel = std::make_unique<PanelWrapper>(registry);
  descs = describe({{30, 20, 0}, {40, 20, 1}});
  ASSERT_TRUE(owner.panel->create(&FakePanelHost::global, "Ending", descs.data()));
  owner.panel->setEventHandler(&EndingOwner::onEvent, &owner);
  BoxControl* first = box(*owner.panel, 1);
  ASSERT_NE(first, nullptr);
  // After raise returns, first names a destroyed control and must not be used.
  first->raise();
  EXPECT_EQ(owner.events, 1);
  EXPECT_EQ(owner.panel, nullptr);
  // Destroying the wrapper destroyed all of its controls.
  EXPECT_TRUE(BoxControl::live.empty()) << "the controls went with their panel";
}

}  // namespace
