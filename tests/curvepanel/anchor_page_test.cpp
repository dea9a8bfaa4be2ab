// The "Anchor Point" page driven by a scripted user: Add through its dialog,
// Delete after the question, the arrows, Normalize and Rest Position, and
// the rows the list shows.

#include <cmath>
#include <functional>

#include "panel_scene.h"

namespace {

using namespace curvepanel;

class AnchorPage : public PanelScene {
 protected:
  static std::string select(LWItemID id) { return "SelectItem " + hexId(id); }
};

TEST_F(AnchorPage, AddPlacesTheNewAnchorAfterTheCurrentRowWithTheDialogsValues) {
  struct Case {
    const char* what;
    int row;                 // clicked before Add; -1 for none
    std::vector<int> order;  // old anchors (0..2) and the new one (3) in chain order
  };
  const Case cases[] = {
      {"no row: index -1 appends", -1, {0, 1, 2, 3}},
      {"row 1: inserted after it, placed and keyed", 1, {0, 1, 3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const std::vector<LWItemID> a = anchorsAt({{0, 0, 0}, {2, 1, 0}, {5, 0, 0}});
    openPanel();
    if (c.row >= 0) clickRow(c.row);
    input().run();
    const std::size_t mark = commandMark();
    input().clickControl("Add").enter("Name", "Tip").enter("Distance", "2.5");
    answerDialog(true);
    input().run();

    const LWItemID added = host.lastItem(LWI_OBJECT);
    ASSERT_EQ(host.item(added)->name, "Tip");
    std::vector<std::string> expected{"AddNull Tip", select(added), "ParentItem " + hexId(splineItem)};
    if (c.row == 1) {
      expected.insert(expected.end(),
                      {select(added), "Position 2.000000 1.000000 2.500000", select(added), "CreateKey 0.000000"});
    }
    expected.insert(expected.end(), {select(added), "ItemColor 13", select(added)});
    // The selection before Add comes back.
    expected.push_back(select(c.row >= 0 ? a[static_cast<std::size_t>(c.row)] : splineItem));
    EXPECT_EQ(commandsSince(mark), expected);

    std::vector<LWItemID> chain;
    for (int i : c.order) chain.push_back(i == 3 ? added : a[static_cast<std::size_t>(i)]);
    EXPECT_EQ(chainItems(), chain);
    // The new row is the one selected, and the list shows it.
    const int newRow = static_cast<int>(std::find(chain.begin(), chain.end(), added) - chain.begin());
    EXPECT_EQ(selectedRows(), std::vector<int>{newRow});
    EXPECT_EQ(list().rowCount(), 4);
    EXPECT_TRUE(control(SPLINE_DELETE).isEnabled());
    expectNoFaults();
  }
}

TEST_F(AnchorPage, TheDialogRemembersWhatWasEnteredAndCancelChangesNothing) {
  const std::vector<LWItemID> a = anchorsAt({{0, 0, 0}, {1, 0, 0}});
  openPanel();
  clickRow(0);
  input().clickControl("Add").enter("Name", "Knot").enter("Distance", "4").clickControl("Add Child");
  answerDialog(true);
  input().run();
  const LWItemID first = host.lastItem(LWI_OBJECT);
  EXPECT_EQ(host.item(first)->parent, host.item(a[0]));

  // Cancel after typing: no command, no anchor, and the typed values are not kept.
  std::size_t mark = commandMark();
  input().clickControl("Add").enter("Name", "Dropped").enter("Distance", "9");
  answerDialog(false);
  input().run();
  EXPECT_TRUE(commandsSince(mark).empty());
  EXPECT_EQ(curve().currentChain().count, 3);

  // OK without typing adds with the values of the last accepted dialog:
  // after the selected first knot, as its child, 4 beyond its local place (0, 0, 4).
  mark = commandMark();
  input().clickControl("Add");
  answerDialog(true);
  input().run();
  const LWItemID second = host.lastItem(LWI_OBJECT);
  ASSERT_NE(second, first);
  EXPECT_EQ(host.item(second)->name, "Knot");
  EXPECT_EQ(chainItems(), (std::vector<LWItemID>{a[0], first, second, a[1]}));
  EXPECT_EQ(host.item(second)->parent, host.item(first));
  const std::vector<std::string> sent = commandsSince(mark);
  EXPECT_NE(std::find(sent.begin(), sent.end(), "Position 0.000000 0.000000 8.000000"), sent.end());
  expectNoFaults();
}

// Enter accepts the dialog and Esc cancels it, as in every host dialog, though
// the dialog asks the host for every key (no field has the focus when they come).
TEST_F(AnchorPage, EnterAcceptsTheDialogAndEscCancelsIt) {
  anchorsAt({{0, 0, 0}});
  openPanel();
  const struct {
    const char* what;
    int key;
    int anchors;
  } cases[] = {{"Esc", LWKEY_ESC, 1}, {"Enter", LWKEY_ENTER, 2}, {"the host's return key", LWDK_RETURN, 3},
               {"the keypad's Enter", LWDK_PAD_ENTER, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool passesAllKeys = false;
    input().clickControl("Add").enter("Name", c.what);
    input().then([this, &passesAllKeys] {
      simhost::Panel* front = host.panels().topmost();
      ASSERT_NE(front, nullptr);
      passesAllKeys = front != &shown() && (front->openFlags() & LWPANF_PASSALLKEYS) != 0;
    });
    input().key(c.key).run();
    EXPECT_TRUE(passesAllKeys);
    EXPECT_EQ(host.panels().topmost(), &shown());
    EXPECT_EQ(curve().currentChain().count, c.anchors);
    if (c.key != LWKEY_ESC) {
      EXPECT_EQ(host.item(host.lastItem(LWI_OBJECT))->name, c.what);
    }
  }
  expectNoFaults();
}

TEST_F(AnchorPage, AttachItemMakesAnExistingItemTheAnchorWithoutANewNull) {
  anchorsAt({{0, 0, 0}});
  const LWItemID extra = host.addItem(LWI_OBJECT, "Extra");
  openPanel();
  const std::size_t items = host.scene().allItems().size();
  input().clickControl("Add");
  input().then([this] {
    auto* dialog = static_cast<PanelWrapper*>(host.panels().topmost()->userData());
    auto* picker = dialog->findControl(4);
    ASSERT_NE(picker, nullptr);
    const int id = static_cast<int>(itemIdValue(host.findItem("Extra")));
    picker->setValue(&id);  // what choosing "Extra" in its menu leaves
  });
  answerDialog(true);
  input().run();
  EXPECT_EQ(host.scene().allItems().size(), items);
  EXPECT_EQ(chainItems().back(), extra);
}

TEST_F(AnchorPage, DeleteAsksThenRemovesTheSelectedRowsAndTheirItems) {
  struct Case {
    const char* what;
    std::vector<int> clicked;  // the first plain, the rest with the toggle qualifier
    bool agree;
    std::vector<std::string> remaining;
    std::vector<int> selectedAfter;
  };
  const Case cases[] = {
      {"rows 1 and 3 of 5", {1, 3}, true, {"A0", "A2", "A4"}, {}},
      {"answered Cancel", {1, 3}, false, {"A0", "A1", "A2", "A3", "A4"}, {1, 3}},
      {"one middle row: the same row stays selected", {2}, true, {"A0", "A1", "A3", "A4"}, {2}},
      {"the last row: the new last row is selected", {4}, true, {"A0", "A1", "A2", "A3"}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    anchorsAlongX(5);
    openPanel();
    for (std::size_t i = 0; i < c.clicked.size(); ++i) clickRow(c.clicked[i], i == 0 ? 0 : LWMOUSE_QUAL1);
    input().run();
    host.messages().queueAnswer(c.agree);
    const std::size_t items = host.scene().allItems().size();
    input().clickControl("Delete").run();
    std::vector<std::string> names;
    for (LWItemID item : chainItems()) names.push_back(host.item(item)->name);
    EXPECT_EQ(names, c.remaining);
    EXPECT_EQ(host.scene().allItems().size(), items - (5 - c.remaining.size()));  // the items went with their anchors
    EXPECT_EQ(selectedRows(), c.selectedAfter);
    EXPECT_EQ(list().rowCount(), static_cast<int>(c.remaining.size()));
    ASSERT_EQ(host.logged("question").size(), 1u);
    EXPECT_EQ(host.logged("question")[0],
              std::string("Bendrail - 確認: 選択したポイントを削除します. / よろしいですか. -> ") +
                  (c.agree ? "OK" : "Cancel"));
    expectNoFaults();
  }
}

// A host that turns the selection away must not have "ClearSelected" sent
// after it: that would delete whatever the user had selected before.
TEST_F(AnchorPage, DeleteWithTheSelectionRefusedDeletesNoOtherItem) {
  anchorsAlongX(3);
  const LWItemID other = host.addItem(LWI_OBJECT, "Other");
  ASSERT_EQ(host.runCommand(select(other)), 1);
  openPanel();
  clickRow(1);
  input().run();
  host.setCommandRefusal([](const std::string& text) { return text.rfind("SelectItem", 0) == 0; });
  host.messages().queueAnswer(true);
  const std::size_t mark = commandMark();
  input().clickControl("Delete").run();

  std::vector<std::string> names;
  for (LWItemID item : chainItems()) names.push_back(host.item(item)->name);
  EXPECT_EQ(names, (std::vector<std::string>{"A0", "A2"})) << "the anchor leaves the chain all the same";
  EXPECT_NE(host.item(other), nullptr);
  EXPECT_NE(host.findItem("A1"), nullptr) << "the host kept the item it would not select";
  for (const std::string& sent : commandsSince(mark)) EXPECT_NE(sent, "ClearSelected");
}

TEST_F(AnchorPage, ArrowsMoveTheSelectedRowAndStopAtTheEnds) {
  struct Case {
    const char* what;
    int row;
    int arrow;
    std::vector<std::string> order;
    int selectedAfter;
  };
  const Case cases[] = {
      {"up from the middle", 1, SPLINE_UP, {"A1", "A0", "A2"}, 0},
      {"up from the first", 0, SPLINE_UP, {"A0", "A1", "A2"}, 0},
      {"down from the middle", 1, SPLINE_DOWN, {"A0", "A2", "A1"}, 2},
      {"down from the last", 2, SPLINE_DOWN, {"A0", "A1", "A2"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    anchorsAlongX(3);
    openPanel();
    clickRow(c.row).run();
    ASSERT_TRUE(control(c.arrow).isEnabled());
    const std::size_t notices = noticesFor(instance);
    const std::size_t mark = commandMark();
    clickButton(c.arrow).run();
    std::vector<std::string> names;
    for (LWItemID item : chainItems()) names.push_back(host.item(item)->name);
    EXPECT_EQ(names, c.order);
    EXPECT_EQ(selectedRows(), std::vector<int>{c.selectedAfter});
    EXPECT_TRUE(commandsSince(mark).empty());
    // Even a move that changes nothing tells the host.
    EXPECT_EQ(noticesFor(instance), notices + 1);
  }
}

TEST_F(AnchorPage, ListButtonsFollowTheSelection) {
  anchorsAlongX(3);
  openPanel();
  struct State {
    const char* what;
    std::function<void()> user;
    bool any, one;
  };
  const State states[] = {
      {"nothing selected", [] {}, false, false},
      {"one row", [this] { clickRow(1); }, true, true},
      {"two rows", [this] { clickRow(2, LWMOUSE_QUAL1); }, true, false},
      {"a right click in the list: none again",
       [this] {
         input().wait(1000).click(list().x() + 20, list().y() + list().layout().body.top + 5,
                                  simhost::MouseButton::Right);
       },
       false, false},
  };
  for (const State& s : states) {
    SCOPED_TRACE(s.what);
    s.user();
    input().run();
    EXPECT_EQ(control(SPLINE_DELETE).isEnabled(), s.any);
    EXPECT_EQ(control(SPLINE_NORMALIZE).isEnabled(), s.any);
    EXPECT_EQ(control(SPLINE_UP).isEnabled(), s.one);
    EXPECT_EQ(control(SPLINE_DOWN).isEnabled(), s.one);
    // Without a rest chain "Rest Position" has nothing to go back to.
    EXPECT_FALSE(control(SPLINE_REST_POSITION).isEnabled());
  }
}

TEST_F(AnchorPage, ClickingRowsSelectsTheirItemsInTheHost) {
  const std::vector<LWItemID> a = anchorsAlongX(3);
  openPanel();
  const std::size_t mark = commandMark();
  clickRow(0);
  clickRow(2, LWMOUSE_QUAL1).run();
  EXPECT_EQ(commandsSince(mark),
            (std::vector<std::string>{select(a[0]), select(a[0]), "AddToSelection " + hexId(a[2])}));
  EXPECT_EQ(host.selection(), (std::vector<LWItemID>{a[0], a[2]}));
}

TEST_F(AnchorPage, NormalizeGivesZScalesFromTheNeighbours) {
  const std::vector<LWItemID> a = anchorsAt({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  openPanel();
  clickRow(0);
  clickRow(2, LWMOUSE_QUAL2).run();  // the range 0 to 2
  ASSERT_EQ(selectedRows(), (std::vector<int>{0, 1, 2}));
  host.messages().queueAnswer(true);
  const std::size_t notices = noticesFor(instance);
  input().clickControl("Normalize").run();
  const double expected[] = {1.0, 1.5, 2.0};
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_DOUBLE_EQ(host.param(a[i], LWIP_SCALING, 0.0)[2], expected[i]) << i;
    EXPECT_NEAR(host.param(a[i], LWIP_W_FORWARD, 0.0)[0], 1.0, 1e-9) << i;
  }
  EXPECT_EQ(host.logged("question"),
            std::vector<std::string>{"Bendrail - 確認: 現在のフレームにキーを作成します. / よろしいですか. -> OK"});
  EXPECT_EQ(noticesFor(instance), notices + 1);
  expectNoFaults();
}

TEST_F(AnchorPage, RestPositionPutsTheSelectedAnchorBackOnceARestChainExists) {
  const std::vector<LWItemID> a = anchorsAt({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  curve().setRestPosition(0.0);
  host.select({a[1]});
  ASSERT_EQ(host.runCommand("Position 1 5 0"), 1);
  host.select({splineItem});
  openPanel();
  clickRow(1).run();
  ASSERT_TRUE(control(SPLINE_REST_POSITION).isEnabled());
  host.messages().queueAnswer(false);  // Cancel: moved back, not keyed
  const std::size_t mark = commandMark();
  input().clickControl("Rest Position").run();
  const simhost::Vec3 p = host.param(a[1], LWIP_POSITION, 0.0);
  EXPECT_NEAR(p[0], 1.0, 1e-9);
  EXPECT_NEAR(p[1], 0.0, 1e-9);
  for (const std::string& text : commandsSince(mark)) EXPECT_EQ(text.rfind("CreateKey", 0), std::string::npos) << text;
  expectNoFaults();
}

TEST_F(AnchorPage, RowsShowTheItemNamesOrTheStoredNameOfADeletedItem) {
  const std::vector<LWItemID> a = anchorsAlongX(2);
  curve().appendAnchor(nullptr);  // an anchor whose item is gone, with the name the scene file gave it
  setAnchorName(*curve().currentChain().tail, "Lost knot");
  openPanel();
  EXPECT_EQ(list().rowCount(), 3);
  // Deleting an item from the scene takes its anchor out; the list is drawn again at the next frame.
  host.select({a[0]});
  ASSERT_EQ(host.runCommand("ClearSelected"), 1);
  host.runFramePass();
  EXPECT_EQ(list().rowCount(), 2);
  // "A1" and "Lost knot".
  EXPECT_PICTURE("curvepanel_rows", shown().pixels());
  expectNoFaults();
}

}  // namespace
