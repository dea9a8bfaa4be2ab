#pragma once
// The deformer's panel on the simulated host with the built module loaded:
// a mesh "Box" carrying the deformer, the panel opened as the host's options
// entry opens it, and a scripted user who clicks its buttons and answers its
// dialogs. The rows the list shows are read by asking the panel the list's
// own questions in the order of a paint.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "curveobject/curve_object.h"
#include "deformer/deformer_option_panel.h"
#include "deformer/spline_deformer.h"
#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_displacement.h"
#include "host/server_info.h"
#include "panel/controls/button_control.h"
#include "reference_image.h"
#include "simhost/host.h"
#include "simhost/instance_update_service.h"
#include "simhost/messages_service.h"
#include "simhost/panel.h"
#include "simhost/panel_input.h"
#include "simhost/panel_service.h"

namespace deformerpanel {

// One row of the list as the user reads it: the check column and the name.
struct Row {
  int checked;
  std::string name;
  friend bool operator==(const Row&, const Row&) = default;
};
inline std::ostream& operator<<(std::ostream& out, const Row& r) { return out << "{" << r.checked << ", " << r.name << "}"; }

inline SplineDeformer* asDeformer(LWInstance instance) {
  return static_cast<SplineDeformer*>(static_cast<DisplacementBase*>(instance));
}
inline CurveObject* asSpline(LWInstance instance) {
  return static_cast<CurveObject*>(static_cast<CustomObjectBase*>(instance));
}

class DeformerPanelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loadModule()) << host.error();
    itemInfo = static_cast<const LWItemInfo*>(host.lookup(LWITEMINFO_GLOBAL));
    ASSERT_NE(itemInfo, nullptr);
  }

  // The mesh carrying the deformer; the deformer comes with its panel.
  void addBox(const std::string& name = "Box") {
    box = host.addItem(LWI_OBJECT, name);
    host.setMesh(box, {{0, 0, 0}, {0, 0, 1}, {0.5f, 0, 2}});
    instance = host.applyServer(box, LWDISPLACEMENT_HCLASS, kDeformerInfo.serverName);
    ASSERT_NE(instance, nullptr);
    deformer = asDeformer(instance);
    ASSERT_NE(deformer->panel(), nullptr) << "every deformer the module makes has its panel";
  }

  // A null carrying a spline object, as the user would have applied it.
  LWItemID addSplineItem(const std::string& name, LWItemID parent = nullptr) {
    const LWItemID item = host.addItem(LWI_OBJECT, name, parent);
    EXPECT_NE(host.applyServer(item, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName), nullptr);
    return item;
  }

  CurveObject* splineOn(LWItemID item) {
    const auto on = host.instancesOn(item, LWCUSTOMOBJ_HCLASS);
    return on.size() == 1 ? asSpline(on.front()->instance) : nullptr;
  }

  DeformerOptionPanel& panel() { return *static_cast<DeformerOptionPanel*>(deformer->panel()); }
  ColumnListControl& list() {
    EXPECT_NE(panel().list(), nullptr);
    return *panel().list();
  }

  void openPanel() { ASSERT_TRUE(host.openOptions(instance)); }
  simhost::Panel* shown() { return host.panels().find(panel().wrapper().hostPanel()); }
  simhost::PanelInput& input() { return host.panels().input(); }

  // What the list shows, row by row: the questions of one paint.
  std::vector<Row> rows() {
    ListEvent count;
    count.kind = LIST_ROW_COUNT;
    panel().answerList(count);
    std::vector<Row> out;
    for (int row = 0; row < static_cast<int>(count.answer[0]); ++row) {
      ListEvent paint;
      paint.kind = row == 0 ? LIST_FIRST_ROW_PAINT : LIST_ROW_PAINT;
      paint.a = row;
      panel().answerList(paint);
      ListEvent check;
      check.kind = LIST_CELL;
      check.a = row;
      check.b = 0;
      panel().answerList(check);
      ListEvent name;
      name.kind = LIST_CELL;
      name.a = row;
      name.b = 1;
      panel().answerList(name);
      const auto* text = reinterpret_cast<const char*>(name.answer[CELL_TEXT]);
      out.push_back(Row{static_cast<int>(check.answer[CELL_CHECKED]), text != nullptr ? text : ""});
    }
    return out;
  }

  // Whether a button of the panel is ghosted.
  bool ghosted(const std::string& label) {
    const simhost::HostControl* control = shown()->control(label);
    EXPECT_NE(control, nullptr) << label;
    return control != nullptr && control->ghosted();
  }

  // Add with the values the dialog shows: the button, then Enter in the
  // dialog. Add opens the new spline object's panel over the deformer's; the
  // user closes it to go on with the deformer's panel, unless asked to keep it.
  void addWithDialogValues(bool keepSplinePanel = false) {
    input().clickControl("Add").key(LWKEY_ENTER);
    if (!keepSplinePanel) input().closeWindow();
    input().run();
  }

  // Clicks a row of the list (the name column).
  void clickRow(int row) {
    ColumnListControl& l = list();
    const ListLayout& layout = l.layout();
    input().wait(1000).click(l.x() + layout.body.x() + 60, l.y() + layout.body.y() + row * 16 + 8);
    input().run();
  }

  // The commands the module sent since `from`, as texts.
  std::vector<std::string> commandsSince(std::size_t from) const {
    const auto& all = host.commandsRun();
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
  }
  static std::string hex(LWItemID item) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", itemIdValue(item));
    return text;
  }
  int count(const std::vector<std::string>& texts, const std::string& text) const {
    int n = 0;
    for (const auto& t : texts) n += t == text ? 1 : 0;
    return n;
  }

  simhost::Host host;
  const LWItemInfo* itemInfo = nullptr;
  LWItemID box = nullptr;
  LWInstance instance = nullptr;
  SplineDeformer* deformer = nullptr;
};

// Compares with tests/reference/NAME.png (see reference_image.h).
#define EXPECT_PICTURE(name, picture)                                  \
  do {                                                                 \
    const std::string difference = reference::compare(name, picture); \
    EXPECT_TRUE(difference.empty()) << difference;                     \
  } while (0)

// A host that withholds its command interface, so commands the module sends
// make nothing: a mesh "Box" with the deformer, and "Rail", an object that
// already carries a spline object and is the last object of the scene (the
// item a command's result would be looked for at).
class SceneWithoutCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loadModule()) << host.error();
    host.withhold("LW Command Interface");
    box = host.addItem(LWI_OBJECT, "Box");
    host.setMesh(box, {{0, 0, 0}});
    instance = host.applyServer(box, LWDISPLACEMENT_HCLASS, kDeformerInfo.serverName);
    ASSERT_NE(instance, nullptr);
    rail = host.addItem(LWI_OBJECT, "Rail");
    ASSERT_NE(host.applyServer(rail, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName), nullptr);
  }

  simhost::Host host;
  LWItemID box = nullptr;
  LWItemID rail = nullptr;
  LWInstance instance = nullptr;
};

}  // namespace deformerpanel
