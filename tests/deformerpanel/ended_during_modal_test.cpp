// The deformer, its mesh or the spline object a row links ended while Add,
// Clone or Delete has its dialog or question open. When it returns, the panel
// does nothing with what has gone: no command, no message, no update notice,
// and nothing freed is touched (the sanitizer build shows that).

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

#include "deformer_panel_scene.h"

namespace {

using namespace deformerpanel;

enum class Ending { RemoveDeformer, DeleteMesh, DeleteRail, RemoveRailServer };

struct Modal {
  const char* what;
  const char* button;
  bool question;
};
const Modal kModals[] = {{"AddDialog", "Add", false}, {"CloneDialog", "Clone", false}, {"DeleteQuestion", "Delete", true}};

struct EndingCase {
  const char* what;
  Ending ending;
  bool deformerEnds;
};
const EndingCase kEndings[] = {{"DeformerRemoved", Ending::RemoveDeformer, true},
                               {"MeshDeleted", Ending::DeleteMesh, true},
                               {"LinkedSplineItemDeleted", Ending::DeleteRail, false},
                               {"LinkedSplineServerRemoved", Ending::RemoveRailServer, false}};

// Named in failure messages by what they are.
void PrintTo(const Modal& modal, std::ostream* out) { *out << modal.what; }
void PrintTo(const EndingCase& ending, std::ostream* out) { *out << ending.what; }

class EndedDuringModal : public DeformerPanelScene,
                         public ::testing::WithParamInterface<std::tuple<Modal, EndingCase>> {
 protected:
  void SetUp() override {
    DeformerPanelScene::SetUp();
    addBox();
    openPanel();
    // A linked spline object "Rail" and a bystander the user has selected.
    input().clickControl("Add").enter("Name", "Rail").key(LWKEY_ENTER).closeWindow();
    input().run();
    rail = host.findItem("Rail");
    ASSERT_NE(rail, nullptr);
    ASSERT_EQ(deformer->linkCount(), 1);
    clickRow(0);
    host.addItem(LWI_OBJECT, "Bystander");
  }

  void end(Ending ending) {
    switch (ending) {
      case Ending::RemoveDeformer: host.removeServer(instance); break;
      case Ending::DeleteMesh:
        host.select({box});
        host.runCommand("ClearSelected");
        break;
      case Ending::DeleteRail:
        host.select({rail});
        host.runCommand("ClearSelected");
        break;
      case Ending::RemoveRailServer: host.removeServer(host.instancesOn(rail, LWCUSTOMOBJ_HCLASS).front()->instance); break;
    }
  }

  LWItemID rail = nullptr;
};

TEST_P(EndedDuringModal, NothingIsSentOrTouchedOnceWhatTheActionHoldsHasGone) {
  const auto& [modal, ending] = GetParam();
  std::size_t mark = 0;
  std::size_t notices = 0;
  std::size_t errors = 0;
  const auto endNow = [&] {
    end(ending.ending);
    // The user has something else selected when the modal run returns
    // (found by name: deleting items renumbers those after them).
    host.select({host.findItem("Bystander")});
    mark = host.commandsRun().size();
    notices = host.updates().notices().size();
    errors = host.logged("error").size();
  };
  if (modal.question) {
    host.messages().setAsker([&](const std::string&, const std::string&) {
      endNow();
      return true;
    });
  }
  input().clickControl(modal.button);
  if (!modal.question) input().then(endNow).key(LWKEY_ENTER);
  input().run();
  host.messages().setAsker(nullptr);
  ASSERT_NE(mark, 0u) << "nothing was ended while the modal run was open";

  const std::vector<std::string> sent = commandsSince(mark);
  // Clone holds the spline object it copies as well as the deformer.
  if (ending.deformerEnds || std::string(modal.button) == "Clone") {
    EXPECT_EQ(sent, std::vector<std::string>{});
    EXPECT_EQ(host.updates().notices().size(), notices);
    EXPECT_EQ(host.logged("error").size(), errors);
  }
  EXPECT_EQ(count(sent, "Clone 1"), 0) << "a bystander was cloned";
  int bystanders = 0;
  for (const simhost::Item* item : host.scene().allItems()) bystanders += item->name == "Bystander" ? 1 : 0;
  EXPECT_EQ(bystanders, 1);
  EXPECT_TRUE(host.logged("module").empty()) << host.logged("module").front();
  // The host goes on.
  host.runFramePass();
  for (int guard = 0; host.panels().topmost() != nullptr && guard < 4; ++guard) {
    input().closeWindow();
    input().run();
  }
  EXPECT_TRUE(host.logged("module").empty()) << host.logged("module").front();
}

INSTANTIATE_TEST_SUITE_P(EveryModalAndEnding, EndedDuringModal,
                         ::testing::Combine(::testing::ValuesIn(kModals), ::testing::ValuesIn(kEndings)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).what) + "_" + std::get<1>(info.param).what;
                         });

}  // namespace
