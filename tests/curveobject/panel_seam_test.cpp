// Every panel step of the spline object goes through its one panel; with a
// panel attached each reaches it, in the places and order the host drives.

#include <memory>

#include "curve_fixture.h"
#include "fake_panel.h"

namespace {

// Fixture that attaches a FakePanel writing into record before each test, so every panel request
// can be checked.
class PanelSeam : public CurveHost {
 protected:
  void SetUp() override {
    CurveHost::SetUp();
    curve().attachPanel(std::make_unique<FakePanel>(record));
  }
  // The panels record into the fixture: the instances go first.
  void TearDown() override { host.unloadModule(); }
  FakePanel::Record record;
};

}  // namespace

TEST_F(PanelSeam, NewTimeTellsTheControlsAndRedrawsTheListAfterARenumbering) {
  const LWItemID a = host.addItem(LWI_OBJECT, "A");
  curve().appendAnchor(a);
  host.goToFrame(3);
  // Each new time reports its frame to the panel.
  EXPECT_EQ(record.calls, (std::vector<std::string>{"timeChanged 3"}));
  record.calls.clear();
  // Renumbering an anchor makes the next new time also redraw the list, and only that one time:
  // frame 5 reports the time alone.
  host.sendChangeId({{a, itemIdFromValue(0x10000050)}});
  host.goToFrame(4);
  EXPECT_EQ(record.calls, (std::vector<std::string>{"timeChanged 4", "redrawAnchorList"}));
  record.calls.clear();
  host.goToFrame(5);
  EXPECT_EQ(record.calls, (std::vector<std::string>{"timeChanged 5"}));
}

TEST_F(PanelSeam, LinkActiveAndOptionsReachThePanel) {
  int someLink = 0;
  curve().setLink(reinterpret_cast<LinkObserver*>(&someLink));
  curve().setLink(nullptr);
  curve().setActive(0);
  ASSERT_TRUE(host.openOptions(instance));
  // The calls arrive in the order they were made, with opening the options last.
  EXPECT_EQ(record.calls, (std::vector<std::string>{"link", "no link", "active 0", "open"}));
  EXPECT_EQ(curve().active(), 0);
}

TEST_F(PanelSeam, OpenPanelIsSavedWithItsPageAndPointCountAndReopenedOnLoad) {
  // The record is scripted as an open panel, so save writes the Panel block from what the panel
  // reports.
  record.open = true;
  record.x = 120;
  record.y = -30;
  record.page = 1;
  record.progressTotal = 250;
  const std::vector<std::string> saved = save();
  const std::vector<std::string> tail(saved.end() - 8, saved.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"{ Panel : ", "  open : 1", "  x : 120", "  y : -30", "  Panel.tab : 1",
                                            "  Panel.vertexCount : 250", "}    ", "End All"}));
  // The Panel block comes after the rest count, just before the terminator.
  EXPECT_EQ(saved[saved.size() - 9], "restSpList.Count : 0");

  const LWInstance other = apply(host.addItem(LWI_OBJECT, "Other"));
  FakePanel::Record otherRecord;
  curve(other).attachPanel(std::make_unique<FakePanel>(otherRecord));
  load(other, saved);
  // Loading reopens the panel at the saved place, then restores its page and resets progress to 0
  // of the saved total.
  EXPECT_EQ(otherRecord.calls, (std::vector<std::string>{"openAt 120 -30", "page 1", "progress 0/250"}));
  host.removeServer(other);
}

TEST_F(PanelSeam, ClosedPanelWritesNoBlockAndAClosedSavedPanelStaysClosed) {
  const std::vector<std::string> saved = save();
  EXPECT_EQ(saved[saved.size() - 2], "restSpList.Count : 0");
  // A saved open of 0 causes no panel call at all, even when a position is given.
  load({"{ Panel : ", "  open : 0", "  x : 5", "}    ", "End All"});
  EXPECT_TRUE(record.calls.empty());
}

TEST_F(PanelSeam, ThePanelIsDestroyedWithTheInstance) {
  host.removeServer(instance);
  EXPECT_TRUE(record.destroyed);
}
