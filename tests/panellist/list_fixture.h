#pragma once
// A panel of the simulated host holding the controls under test, built by a
// PanelWrapper from descriptions as the module's panels are, and an owner
// that answers the list's questions from a vector of rows.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "panel/control_desc.h"
#include "panel/controls/column_list_control.h"
#include "panel/controls/progress_bar_control.h"
#include "panel/controls/tab_strip_control.h"
#include "panel/panel_wrapper.h"
#include "reference_image.h"
#include "simhost/host.h"
#include "simhost/panel.h"
#include "simhost/panel_input.h"
#include "simhost/panel_service.h"

namespace panellist {

struct Row {
  std::string name;
  bool checked = false;
  int icon = ICON_OBJECT;
  int color = 0;
  bool disabled = false;
};

// One event a control raised (kinds 1 to 6 of the list, tab choices as kind 100).
struct Seen {
  int kind, a, b;
  friend bool operator==(const Seen&, const Seen&) = default;
};
inline std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{" << s.kind << ", " << s.a << ", " << s.b << "}";
}

// Answers every question of the list and records what it raised. A query of
// a row outside the current rows is a fault of the list.
struct ListOwner {
  std::vector<Row> rows;
  std::vector<Seen> seen;
  int outsideReads = 0;

  static void handle(PanelWrapper*, Control* control, void* data, void* record) {
    auto& owner = *static_cast<ListOwner*>(data);
    if (control->typeCode() == CONTROL_TAB_STRIP) {
      owner.seen.push_back(Seen{100, *static_cast<int*>(record), 0});
      return;
    }
    if (control->typeCode() != CONTROL_COLUMN_LIST) return;
    auto& e = *static_cast<ListEvent*>(record);
    const int count = static_cast<int>(owner.rows.size());
    switch (e.kind) {
      case LIST_ROW_COUNT:
        e.answer[0] = count;
        break;
      case LIST_FIRST_ROW_PAINT:
      case LIST_ROW_PAINT:
        if (e.a < 0 || e.a >= count) ++owner.outsideReads;
        break;
      case LIST_CELL: {
        if (e.a < 0 || e.a >= count) {
          ++owner.outsideReads;
          break;
        }
        const Row& row = owner.rows[static_cast<std::size_t>(e.a)];
        e.answer[CELL_TEXT] = reinterpret_cast<std::intptr_t>(row.name.c_str());
        e.answer[CELL_CHECKED] = row.checked;
        e.answer[CELL_ICON] = row.icon;
        e.answer[CELL_ITEM_COLOR] = row.color;
        e.answer[CELL_DISABLED] = row.disabled;
        break;
      }
      default:
        owner.seen.push_back(Seen{e.kind, e.a, e.b});
    }
  }

  void setRows(int count) {
    rows.clear();
    for (int i = 0; i < count; ++i) rows.push_back(Row{"Bendrail" + std::to_string(i + 1), i % 2 == 0, i % 4, i % 15});
  }
  std::vector<Seen> kinds(std::initializer_list<int> wanted) const {
    std::vector<Seen> out;
    for (const Seen& s : seen)
      for (int k : wanted)
        if (s.kind == k) out.push_back(s);
    return out;
  }
};

inline ControlDesc listDesc(int id, const char* title, int listFlags, int visibleRows, bool computedWidth,
                            const ListColumnDesc* columns, int width = 0, int height = 0) {
  ControlDesc d;
  d.id = id;
  d.typeCode = CONTROL_COLUMN_LIST;
  d.label = title;
  d.width = width;
  d.height = height;
  d.layoutFlags = LAYOUT_END_ROW;
  d.words[0].global = &simhost::Host::global;
  d.words[1].number = listFlags;
  d.words[2].number = visibleRows;
  d.words[3].number = computedWidth ? 1 : 0;
  d.words[4].pointer = columns;
  return d;
}

// A tab strip ending its row, of two tabs unless told.
inline ControlDesc tabStripDesc(int id, const TabDesc* tabs, int stripFlags, int count = 2) {
  ControlDesc d;
  d.id = id;
  d.typeCode = CONTROL_TAB_STRIP;
  d.label = "";
  d.layoutFlags = LAYOUT_END_ROW;
  d.words[0].global = &simhost::Host::global;
  d.words[1].number = count;
  d.words[2].pointer = tabs;
  d.words[3].number = stripFlags;
  return d;
}

// The deformer's list: a check column and a name column.
inline const ListColumnDesc kBendrailColumns[] = {{COLUMN_CHECK, "", 20}, {COLUMN_TEXT, "Name", 130}, {0, nullptr, 0}};

class ListPanel : public ::testing::Test {
 protected:
  void SetUp() override { ColumnListControl::forgetLastClick(); }

  // Builds and opens a panel of the descriptions (the end record is added here).
  void build(std::vector<ControlDesc> descs) {
    descs.push_back(ControlDesc{});
    descs_ = descs;
    ASSERT_TRUE(wrapper.create(&simhost::Host::global, "Test", descs_.data()));
    wrapper.setEventHandler(&ListOwner::handle, &owner);
    wrapper.open(0x40);
    wrapper.onDraw(LWDM_RENDER);
  }
  ColumnListControl& list(int id = 1) { return *static_cast<ColumnListControl*>(wrapper.findControl(id)); }
  simhost::PanelInput& input() { return host.panels().input(); }
  const simhost::PixelBuffer& pixels() { return host.panels().find(wrapper.hostPanel())->pixels(); }
  void expectPicture(const std::string& name) {
    const std::string error = reference::compare(name, pixels());
    EXPECT_TRUE(error.empty()) << error;
  }
  // A point of the list in panel coordinates, from list coordinates.
  int px(int x) { return list().x() + x; }
  int py(int y) { return list().y() + y; }

  simhost::Host host;
  ListOwner owner;
  PanelWrapper wrapper;
  std::vector<ControlDesc> descs_;
};

}  // namespace panellist
