// A dialog with a Japanese title, pictured as the host's window shows it: the
// module hands the title in code page 932 to a 7.5 host and in UTF-8 to a
// 2015 host, and both hosts show the same Japanese text.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "host/server_info.h"
#include "lwsdk/lw_custom_obj.h"
#include "reference_image.h"
#include "render/drawn_text.h"
#include "simhost/host.h"
#include "simhost/panel.h"
#include "simhost/panel_input.h"
#include "simhost/panel_service.h"
#include "simhost/window_picture.h"

namespace {

struct Shown {
  std::string title;
  std::string rawTitle;
  simhost::PixelBuffer picture;
};

// The spline object's panel, its "Anchor Point" page, "Add": the dialog in
// front is pictured with its title bar, then cancelled.
Shown addDialog(const simhost::HostGeneration& generation) {
  simhost::Host host;
  host.setGeneration(generation);
  Shown shown;
  if (!host.loadModule()) {
    ADD_FAILURE() << host.error();
    return shown;
  }
  const LWInstance instance =
      host.applyServer(host.addItem(LWI_OBJECT, "Spline"), LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName);
  if (instance == nullptr || !host.openOptions(instance)) {
    ADD_FAILURE() << "no panel";
    return shown;
  }
  simhost::PanelInput& input = host.panels().input();
  const auto press = [&input](const std::string& caption) {
    input.clickWhere(
        [caption](const simhost::Panel& panel) -> std::optional<std::pair<int, int>> {
          const std::vector<simhost::Rect> found = flexhost::findDrawnText(panel.picture(), caption);
          if (found.empty()) return std::nullopt;
          return std::pair{found.front().x + found.front().w / 2, found.front().y + found.front().h / 2};
        },
        caption);
  };
  press("Anchor Point");
  press("Add");
  input.then([&] {
    const simhost::Panel* front = host.panels().topmost();
    if (front == nullptr) return;
    shown.title = front->title();
    shown.rawTitle = front->rawTitle();
    shown.picture = simhost::windowPicture(*front);
  });
  press("Cancel");
  input.run();
  const std::vector<std::string> faults = host.logged("module");
  EXPECT_TRUE(faults.empty()) << generation.label() << ": " << faults.front();
  host.unloadModule();
  return shown;
}

TEST(JapaneseDialog, ReadsTheSameUnderACodePageHostAndAUtf8Host) {
  const Shown old = addDialog({LWGEN_7_5, true});
  const Shown later = addDialog({LWGEN_2015, true});
  const std::string expected = "Bendrail - アンカーポイント追加";
  EXPECT_EQ(old.title, expected);
  EXPECT_EQ(later.title, expected);
  EXPECT_EQ(later.rawTitle, expected);  // handed as UTF-8
  EXPECT_NE(old.rawTitle, expected);    // handed as code page 932
  EXPECT_TRUE(old.picture.bytes() == later.picture.bytes()) << "the two hosts show the dialog differently";
  EXPECT_EQ(reference::compare("generations_add_dialog_cp932", old.picture), "");
  EXPECT_EQ(reference::compare("generations_add_dialog_utf8", later.picture), "");
}

}  // namespace
