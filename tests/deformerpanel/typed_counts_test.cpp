// The counts typed into the deformer's dialogs are kept within their bounds
// as they are entered: "Anchor Point Count" 0 to 1024, "Clone Count" 1 to
// 1024. The field shows the kept count and OK acts on it.

#include <gtest/gtest.h>

#include "deformer_panel_scene.h"

namespace {

using namespace deformerpanel;

struct Typed {
  const char* text;
  int kept;
};

class TypedCounts : public DeformerPanelScene {
 protected:
  void SetUp() override {
    DeformerPanelScene::SetUp();
    addBox();
    openPanel();
  }
  // Types into the field of the dialog the button opens and reads what the field then shows.
  int typeInto(const char* button, const char* field, const char* text, bool ok) {
    int shownCount = -1;
    input().clickControl(button).enter(field, text).then([&] {
      const simhost::HostControl* control = host.panels().topmost()->control(field);
      ASSERT_NE(control, nullptr);
      shownCount = control->integer();
    });
    input().key(ok ? LWKEY_ENTER : LWKEY_ESC);
    input().run();
    return shownCount;
  }
};

TEST_F(TypedCounts, AnchorPointCountStaysWithinZeroAnd1024) {
  const Typed cases[] = {{"2000", 1024}, {"1025", 1024}, {"1024", 1024}, {"-5", 0}, {"0", 0}, {"7", 7}};
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(typeInto("Add", "Anchor Point Count", c.text, false), c.kept);
  }
  // OK takes the kept count: a spline with no anchors for a count typed below 0.
  EXPECT_EQ(typeInto("Add", "Anchor Point Count", "-3", true), 0);
  input().closeWindow().run();
  ASSERT_EQ(deformer->linkCount(), 1);
  ASSERT_NE(deformer->linkAt(0)->spline(), nullptr);
  EXPECT_EQ(deformer->linkAt(0)->spline()->currentChain().count, 0);
}

TEST_F(TypedCounts, CloneCountStaysWithinOneAnd1024) {
  addWithDialogValues();
  clickRow(0);
  const Typed cases[] = {{"5000", 1024}, {"1025", 1024}, {"0", 1}, {"-3", 1}, {"1", 1}, {"12", 12}};
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(typeInto("Clone", "Clone Count", c.text, false), c.kept);
  }
  const std::size_t before = host.commandsRun().size();
  EXPECT_EQ(typeInto("Clone", "Clone Count", "0", true), 1);
  EXPECT_EQ(deformer->linkCount(), 2) << "one copy for a count typed as 0";
  EXPECT_GE(count(commandsSince(before), "Clone 1"), 1);
}

}  // namespace
