#pragma once
// The module loaded into the simulated host with a spline object on a null,
// its option panel opened through the host's options entry, and helpers that
// press the panel's controls as a user would, through scripted input.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "curveobject/curve_object.h"
#include "curveobject/spline_panel.h"
#include "deformer/spline_deformer.h"
#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_displacement.h"
#include "host/server_info.h"
#include "panel/controls/button_control.h"
#include "panel/controls/column_list_control.h"
#include "panel/controls/progress_bar_control.h"
#include "panel/controls/tab_strip_control.h"
#include "reference_image.h"
#include "simhost/host.h"
#include "simhost/instance_update_service.h"
#include "simhost/messages_service.h"
#include "simhost/panel.h"
#include "simhost/panel_input.h"
#include "simhost/panel_service.h"

namespace curvepanel {

inline std::string hexId(LWItemID id) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", itemIdValue(id));
  return text;
}

// A mesh with a deformer linked to the scene's spline object.
struct LinkedMesh {
  LWItemID object = nullptr;
  LWInstance instance = nullptr;
  SplineDeformer* deformer = nullptr;
};

class PanelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loadModule(FLEXMORPH_MODULE_PATH)) << host.error();
    splineItem = host.addItem(LWI_OBJECT, "Spline");
    instance = applySpline(splineItem);
    ASSERT_NE(instance, nullptr);
    host.clearRecords();  // a table of cases sets up again on the same host
  }
  void TearDown() override { host.unloadModule(); }

  LWInstance applySpline(LWItemID item) {
    return host.applyServer(item, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName);
  }
  static CurveObject& curve(LWInstance inst) {
    return *static_cast<CurveObject*>(static_cast<CustomObjectBase*>(inst));
  }
  CurveObject& curve() { return curve(instance); }
  static SplinePanel& panel(LWInstance inst) { return *static_cast<SplinePanel*>(curve(inst).panel()); }
  SplinePanel& panel() { return panel(instance); }
  ColumnListControl& list() { return *panel().anchorList(); }
  Control& control(int id) { return *panel().wrapper().findControl(id); }
  simhost::Panel& shown() { return *host.panels().find(panel().wrapper().hostPanel()); }
  simhost::PanelInput& input() { return host.panels().input(); }

  // Anchors on top-level nulls "A0", "A1", ... at the given positions, read at a frame pass.
  std::vector<LWItemID> anchorsAt(const std::vector<std::array<double, 3>>& positions) {
    std::vector<LWItemID> items;
    for (const auto& p : positions) {
      const std::string name = "A" + std::to_string(items.size());
      EXPECT_EQ(host.runCommand("AddNull " + name), 1);
      items.push_back(host.lastItem(LWI_OBJECT));
      char text[128];
      std::snprintf(text, sizeof text, "Position %f %f %f", p[0], p[1], p[2]);
      EXPECT_EQ(host.runCommand(text), 1);
      curve().appendAnchor(items.back());
    }
    host.select({splineItem});
    host.runFramePass();
    return items;
  }
  std::vector<LWItemID> anchorsAlongX(int count) {
    std::vector<std::array<double, 3>> positions;
    for (int i = 0; i < count; ++i) positions.push_back({static_cast<double>(i), 0.0, 0.0});
    return anchorsAt(positions);
  }
  std::vector<LWItemID> chainItems() {
    std::vector<LWItemID> items;
    for (const Anchor* a = curve().currentChain().head; a != nullptr; a = a->next) items.push_back(a->item);
    return items;
  }

  void openPanel() {
    ASSERT_TRUE(host.openOptions(instance));
    ASSERT_TRUE(shown().isOpen());
  }

  // A mesh of `points` points along z carrying a deformer linked to the spline object.
  LinkedMesh linkMesh(int points) {
    LinkedMesh m;
    m.object = host.addItem(LWI_OBJECT, "Mesh");
    std::vector<std::array<float, 3>> mesh;
    for (int i = 0; i < points; ++i) mesh.push_back({0.0f, 0.5f, 0.1f * static_cast<float>(i)});
    host.setMesh(m.object, mesh);
    m.instance = host.applyServer(m.object, LWDISPLACEMENT_HCLASS, kDeformerInfo.serverName);
    EXPECT_NE(m.instance, nullptr);
    m.deformer = static_cast<SplineDeformer*>(static_cast<DisplacementBase*>(m.instance));
    m.deformer->addLink(splineItem);
    EXPECT_EQ(curve().link(), m.deformer->linkAt(0));
    return m;
  }

  // --- the user's hands ---
  // A click on a row of the anchor list; a pause first, so that two clicks never make a double click.
  simhost::PanelInput& clickRow(int row, int qualifiers = 0) {
    const PixelRect body = list().layout().body;
    input().wait(1000);
    return input().click(list().x() + body.left + 20, list().y() + body.top + row * kListRowHeight + 8,
                         simhost::MouseButton::Left, qualifiers);
  }
  // A click in the middle of a self-drawn button.
  static void clickButton(simhost::PanelInput& in, const Control& button) {
    in.click(button.x() + button.width() / 2, button.y() + ButtonControl::kTop + 9);
  }
  simhost::PanelInput& clickButton(int id) {
    clickButton(input(), control(id));
    return input();
  }
  // A click in the middle of a tab, where no neighbour overlaps it (a disabled tab too).
  simhost::PanelInput& clickTab(int index) {
    TabStripControl& tabs = *panel().tabStrip();
    const PixelRect& r = tabs.tab(index).rect;
    return input().click(tabs.x() + (r.left + r.right) / 2, tabs.y() + TabStripControl::kCanvasTop + 10);
  }
  // In a step of the script: OK (or Cancel) of the dialog in front.
  void answerDialog(bool ok) {
    input().then([this, ok] {
      simhost::Panel* front = host.panels().topmost();
      ASSERT_NE(front, nullptr);
      auto* dialog = static_cast<PanelWrapper*>(front->userData());
      ASSERT_NE(dialog->okControl(), nullptr);
      clickButton(input(), ok ? *dialog->okControl() : *dialog->cancelControl());
    });
  }

  // --- what the host saw ---
  std::size_t commandMark() const { return host.commandsRun().size(); }
  std::vector<std::string> commandsSince(std::size_t mark) const {
    const auto& all = host.commandsRun();
    return {all.begin() + static_cast<std::ptrdiff_t>(mark), all.end()};
  }
  std::size_t noticesFor(LWInstance inst) {
    std::size_t n = 0;
    for (const auto& notice : host.updates().notices()) n += notice.second == inst ? 1 : 0;
    return n;
  }
  std::vector<int> selectedRows() {
    std::vector<int> rows;
    for (int r = 0; r < list().rowCount(); ++r)
      if (list().isRowSelected(r)) rows.push_back(r);
    return rows;
  }
  void expectNoFaults() {
    EXPECT_TRUE(host.logged("module").empty()) << host.logged("module").front();
    EXPECT_TRUE(host.logged("rejected").empty()) << host.logged("rejected").front();
  }

  simhost::Host host;
  LWItemID splineItem = nullptr;
  LWInstance instance = nullptr;
};

#define EXPECT_PICTURE(name, picture)                                 \
  do {                                                                \
    const std::string difference = reference::compare(name, picture); \
    EXPECT_TRUE(difference.empty()) << difference;                    \
  } while (0)

}  // namespace curvepanel
