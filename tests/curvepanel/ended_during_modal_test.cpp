// The spline object, or the deformer linked to it, ended while one of the
// panel's dialogs or questions is open: the host goes on processing scene
// edits meanwhile. When the dialog or question returns, the panel does
// nothing more: no command, no message, no update notice, and nothing freed
// is touched (the sanitizer build shows that).

#include <functional>

#include "panel_scene.h"

namespace {

using namespace curvepanel;

class EndedDuringModal : public PanelScene {
 protected:
  // What ends the objects meanwhile.
  enum class Ending { RemoveSpline, DeleteSplineItem, RemoveDeformer, DeleteMesh };
  void end(Ending ending, const LinkedMesh& mesh) {
    switch (ending) {
      case Ending::RemoveSpline: host.removeServer(instance); break;
      case Ending::DeleteSplineItem:
        host.select({splineItem});
        host.runCommand("ClearSelected");
        break;
      case Ending::RemoveDeformer: host.removeServer(mesh.instance); break;
      case Ending::DeleteMesh:
        host.select({mesh.object});
        host.runCommand("ClearSelected");
        break;
    }
  }
};

struct ModalCase {
  const char* what;
  bool question;            // a question (answered OK by the ending) or a dialog (closed with OK)
  int page;                 // the panel page the control stands on
  const char* hostControl;  // a host button; null: the self-drawn "Set Rest Position"
};

const ModalCase kModals[] = {
    {"Add dialog", false, 0, "Add"},
    {"Delete question", true, 0, "Delete"},
    {"Normalize question", true, 0, "Normalize"},
    {"Rest Position question", true, 0, "Rest Position"},
    {"Set Rest Position question", true, 1, nullptr},
};

TEST_F(EndedDuringModal, NothingIsSentOrTouchedOnceTheObjectsHaveGone) {
  struct Ending {
    const char* what;
    int ending;
  };
  const Ending endings[] = {{"spline server removed", 0},
                            {"spline item deleted", 1},
                            {"deformer removed", 2},
                            {"deformed mesh deleted", 3}};
  for (const ModalCase& modal : kModals) {
    for (const Ending& ending : endings) {
      SCOPED_TRACE(std::string(modal.what) + ", " + ending.what);
      TearDown();
      SetUp();
      anchorsAlongX(3);
      LinkedMesh mesh = linkMesh(5);
      curve().setRestPosition(0.0);
      openPanel();
      if (modal.page == 1) {
        clickTab(1).run();
      } else {
        clickRow(1).run();
      }
      const bool splineEnds = ending.ending <= 1;
      std::size_t mark = 0;
      std::size_t notices = 0;
      std::size_t errors = 0;
      const auto endNow = [&] {
        end(static_cast<EndedDuringModal::Ending>(ending.ending), mesh);
        mark = commandMark();
        notices = host.updates().notices().size();
        errors = host.logged("error").size();
      };
      if (modal.question) {
        host.messages().setAsker([&](const std::string&, const std::string&) {
          endNow();
          return true;
        });
      }
      if (modal.hostControl != nullptr) {
        input().clickControl(modal.hostControl);
      } else {
        clickButton(SPLINE_SET_REST);
      }
      if (!modal.question) {
        input().then(endNow);
        answerDialog(true);
      }
      input().run();
      host.messages().setAsker(nullptr);

      ASSERT_NE(mark, 0u) << "the objects were not ended while the modal run was open";
      if (splineEnds || modal.page == 1) {
        EXPECT_EQ(commandsSince(mark), std::vector<std::string>{});
        EXPECT_EQ(host.updates().notices().size(), notices);
        EXPECT_EQ(host.logged("error").size(), errors);
      }
      expectNoFaults();
      // The host goes on: a frame pass and closing what is left.
      host.runFramePass();
      for (int guard = 0; host.panels().topmost() != nullptr && guard < 4; ++guard) {
        input().closeWindow();
        input().run();
      }
      expectNoFaults();
    }
  }
}

}  // namespace
