// Modal dialogs and windows of the panel wrapper on the real host, driven by
// the scripted user: the widened dialog with its own OK and Cancel, the ways
// a dialog ends, reopening where the user left a window, and a picture.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "control_descs.h"
#include "panel/panel_wrapper.h"
#include "panel/standard_kinds.h"
#include "sim_fixture.h"

namespace {

using namespace panelsim;

class DialogOnHost : public SimFixture {
 protected:
  // A dialog laid out 150 wide and 34 high: one button of 133 (control 137) on a row.
  void buildNarrow() {
    descs = ended({buttonDesc(1, "Narrow", 0, LAYOUT_END_ROW, 133)});
    ASSERT_TRUE(panel.create(kGlobal, "Bendrail - Dialog", descs.data()));
    ASSERT_EQ(panel.width(), 150);
    ASSERT_EQ(panel.height(), 34);
  }
  simhost::Panel& shown() { return hostPanel(panel.hostPanel()); }
  // A click in the middle of a dialog button.
  simhost::PanelInput& clickButton(const Control* button) {
    return input().click(button->x() + 40, button->y() + ButtonControl::kTop + 9);
  }

  std::vector<ControlDesc> descs;
  PanelWrapper panel;
};

TEST_F(DialogOnHost, ANarrowDialogIsWidenedWithOkAndCancelBelowAndKeepsTheWidth) {
  buildNarrow();
  const int h = 34;
  bool looked = false;
  input().then([&] {
    looked = true;
    EXPECT_EQ(shown().width(), 220);
    EXPECT_EQ(shown().height(), h + 35);
    ASSERT_NE(panel.okControl(), nullptr);
    EXPECT_EQ(panel.okControl()->x(), 20);
    EXPECT_EQ(panel.okControl()->y(), h + 5);
    EXPECT_EQ(panel.cancelControl()->x(), 120);
    EXPECT_EQ(panel.cancelControl()->y(), h + 5);
    // The buttons are on the pixels, over the grey button area.
    EXPECT_EQ(shown().pixels().at(20, h + 5 + ButtonControl::kTop + 5), (simhost::Rgb{80, 80, 80}));
    EXPECT_EQ(shown().pixels().at(120, h + 5 + ButtonControl::kTop + 5), (simhost::Rgb{80, 80, 80}));
    EXPECT_EQ(shown().pixels().at(5, h + 3), (simhost::Rgb{128, 128, 128}));
  });
  input().then([&] { clickButton(panel.okControl()); });
  EXPECT_TRUE(panel.runModal(false, nullptr, 0));
  EXPECT_TRUE(looked);
  EXPECT_EQ(panel.width(), 220);
  EXPECT_EQ(panel.height(), h);
  EXPECT_EQ(panel.okControl(), nullptr);
  EXPECT_FALSE(shown().isOpen());
  expectNoFaults();
}

TEST_F(DialogOnHost, EnterAndOkAcceptEscCancelAndTheWindowsCloseRefuse) {
  const struct {
    const char* what;
    std::function<void()> user;
    bool accepted;
  } cases[] = {
      {"Enter", [this] { input().key(LWKEY_ENTER); }, true},
      {"Enter as the host's return key", [this] { input().key(LWDK_RETURN); }, true},
      {"the keypad's Enter", [this] { input().key(LWDK_PAD_ENTER); }, true},
      {"Esc", [this] { input().key(LWKEY_ESC); }, false},
      {"OK", [this] { input().then([this] { clickButton(panel.okControl()); }); }, true},
      {"Cancel", [this] { input().then([this] { clickButton(panel.cancelControl()); }); }, false},
      {"the window closed", [this] { input().closeWindow(); }, false},
  };
  buildNarrow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.user();
    EXPECT_EQ(panel.runModal(false, nullptr, 0), c.accepted);
    EXPECT_EQ(input().pending(), 0u);
    EXPECT_FALSE(shown().isOpen());
    // The host would close a dialog on Enter and Esc itself; this one decides.
    EXPECT_NE(shown().openFlags() & LWPANF_PASSALLKEYS, 0);
    EXPECT_EQ(shown().closedBy(), "");
  }
  // Outside a dialog the keys are the controls' own: an open window stays open.
  panel.open(LWPANF_NOBUTTONS | LWPANF_PASSALLKEYS);
  input().key(LWKEY_ENTER).key(LWKEY_ESC).run();
  EXPECT_TRUE(shown().isOpen());
  panel.close();
  EXPECT_TRUE(host.logged("panel").empty());  // no dialog waited for input the script did not give
  expectNoFaults();
}

TEST_F(DialogOnHost, AWindowReopensWhereTheUserLeftItAlsoAfterARebuild) {
  buildNarrow();
  panel.open(LWPANF_NOBUTTONS);
  // Centred the first time.
  EXPECT_EQ(shown().position(), (simhost::ScreenPoint{(1920 - 150) / 2, (1080 - 34) / 2}));
  input().moveWindow(300, 200).closeWindow().run();
  EXPECT_EQ(panel.isOpen(), 0);
  panel.open(LWPANF_NOBUTTONS);
  EXPECT_EQ(shown().position(), (simhost::ScreenPoint{300, 200}));
  int x = 0, y = 0;
  EXPECT_EQ(panel.panelState(x, y), 1);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
  // Moved again, then rebuilt (a new host panel): it opens where it was left.
  input().moveWindow(40, 60).closeWindow().run();
  ASSERT_TRUE(panel.create(kGlobal, "Bendrail - Dialog", descs.data()));
  panel.open(LWPANF_NOBUTTONS);
  EXPECT_EQ(shown().position(), (simhost::ScreenPoint{40, 60}));
  expectNoFaults();
}

// The wrapper gives an opened panel the keyboard focus through the window in
// the host's display record (attribute 20).
TEST_F(DialogOnHost, OpeningGivesThePanelsWindowTheKeyboardFocus) {
  buildNarrow();
  panel.open(LWPANF_NOBUTTONS);
  const std::vector<void*>& focus = host.windowSystem().focusCalls();
  ASSERT_FALSE(focus.empty());
  EXPECT_EQ(focus.back(), shown().nativeWindow());
  EXPECT_EQ(focus.back(), shown().hostDisplay()->window);
  input().closeWindow().run();
  PanelWrapper dialog;
  ASSERT_TRUE(dialog.create(kGlobal, "Bendrail - Other", descs.data()));
  void* dialogWindow = nullptr;
  input().then([&] { dialogWindow = host.panels().topmost()->nativeWindow(); }).closeWindow();
  dialog.runModal(false, nullptr, 0);
  ASSERT_NE(dialogWindow, nullptr);
  EXPECT_NE(dialogWindow, shown().nativeWindow());
  EXPECT_EQ(focus.back(), dialogWindow);
  expectNoFaults();
}

TEST_F(DialogOnHost, PictureOfASmallDialog) {
  double size = 1.5;
  int fixLength = 1;
  char name[24] = "AnchorPoint";
  descs = ended({
      standardDesc(1, STANDARD_FLOAT, "Size", &size),
      standardDesc(2, STANDARD_BOOL, "Fix Length", &fixLength),
      standardDesc(3, STANDARD_EDIT, "Name", name, CONTROL_KEEP_BOUND, sizeof name),
      separatorDesc(4),
      buttonDesc(5, "Set Rest Position", BUTTON_PUSH | BUTTON_CENTER, LAYOUT_END_ROW, 160),
  });
  ASSERT_TRUE(panel.create(kGlobal, "Bendrail - Options", descs.data()));
  input().then([&] { EXPECT_PICTURE("dialog", shown().picture()); }).key(LWKEY_ESC);
  EXPECT_FALSE(panel.runModal(false, nullptr, 0));
  expectNoFaults();
}

}  // namespace
