// The list family: column list, tab strip and progress bar.

#include <cstdint>

#include "cli/gallery/gallery.h"
#include "panel/control_desc.h"
#include "panel/controls/column_list_control.h"
#include "panel/controls/progress_bar_control.h"
#include "panel/controls/tab_strip_control.h"

namespace gallery {

namespace {

// One row of the gallery's list; answerList hands its four fields back unchanged as that row's
// cells.
struct ListRow {
  const char* name;
  bool checked;
  int icon;
  int color;
};

const ListRow kRows[] = {
    {"Bendrail", true, ICON_OBJECT, 13},
    {"Bendrail (2)", false, ICON_OBJECT, 3},
    {"Spine", true, ICON_BONE, 5},
    {"Key Light", false, ICON_LIGHT, 7},
};
// Derived from the array's size, so a row added to kRows is counted in the LIST_ROW_COUNT answer
// without further edits.
constexpr int kRowCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);

const ListColumnDesc kColumns[] = {{COLUMN_CHECK, "", 20}, {COLUMN_ICON_TEXT, "Name", 110}, {0, nullptr, 0}};
const TabDesc kTabs[] = {{"Anchor Point", 0, 0}, {"Transform", 0, 1}};
const char kCaption[] = "Binding";

// The gallery is the list's owner: it answers every question from kRows.
void answerList(Control*, void*, void* record) {
  // Each question arrives as a ListEvent, and the answer goes into its answer slots. For a cell
  // question, e.a is the row; a row outside 0..kRowCount-1 gets no answer at all.
  auto& e = *static_cast<ListEvent*>(record);
  if (e.kind == LIST_ROW_COUNT) {
    e.answer[0] = kRowCount;
  } else if (e.kind == LIST_CELL && e.a >= 0 && e.a < kRowCount) {
    const ListRow& row = kRows[e.a];
    // The text travels through an integer slot as its address. kRows is static, so the address
    // stays valid however long the list keeps it.
    e.answer[CELL_TEXT] = reinterpret_cast<std::intptr_t>(row.name);
    e.answer[CELL_CHECKED] = row.checked;
    e.answer[CELL_ICON] = row.icon;
    e.answer[CELL_ITEM_COLOR] = row.color;
  }
}

std::unique_ptr<Control> columnList(const Context& c) {
  ControlDesc d;
  d.id = 1;
  d.typeCode = CONTROL_COLUMN_LIST;
  d.label = "Bendrail List";
  d.words[0].global = c.global;
  d.words[1].number = 0x02;
  d.words[2].number = 3;  // fewer rows than the list holds, so the scroll bar shows
  d.words[3].number = 1;
  d.words[4].pointer = kColumns;
  // fromDescription may give no control, so the handler and the redraw happen only on a control
  // that was made.
  auto list = fromDescription(c, d);
  if (list != nullptr) {
    // The handler is set before the redraw, so the list has its owner to ask when it draws.
    list->setEventHandler(&answerList, nullptr);
    list->redraw();
  }
  return list;
}

std::unique_ptr<Control> tabStrip(const Context& c) {
  ControlDesc d;
  d.id = 1;
  d.typeCode = CONTROL_TAB_STRIP;
  d.label = "";
  d.words[0].global = c.global;
  d.words[1].number = 2;
  d.words[2].pointer = kTabs;
  d.words[3].number = TABS_BOX_BASELINE;
  return fromDescription(c, d);
}

std::unique_ptr<Control> progressBar(const Context& c) {
  ControlDesc d;
  d.id = 1;
  d.typeCode = CONTROL_PROGRESS_BAR;
  d.label = "Progress";
  d.width = 200;
  d.height = 22;
  d.words[0].global = c.global;
  d.words[3].pointer = kCaption;
  d.words[4].number = CAPTION_CENTER;
  auto bar = fromDescription(c, d);
  // The cast relies on fromDescription having built a ProgressBarControl for CONTROL_PROGRESS_BAR;
  // a null result skips the start.
  if (bar != nullptr) static_cast<ProgressBarControl&>(*bar).start(40, 100, 1);
  return bar;
}

}  // namespace

// Each entry pairs a name and a maker with an optional function that puts the control in its
// pressed look.
Section listSection() {
  return {
      "Lists, tabs and progress",
      {
          {"Column list", &columnList,
           [](Control& control) { static_cast<ColumnListControl&>(control).selectRow(1, false); }},
          {"Tab strip", &tabStrip,
           [](Control& control) {
             // setValue takes its value by address, so the tab index is given as a named int
             // rather than a literal.
             const int second = 1;
             control.setValue(&second);
           }},
          {"Progress bar", &progressBar,
           [](Control& control) {
             auto& bar = static_cast<ProgressBarControl&>(control);
             // The 45 steps come on top of the state that progressBar's start call set.
             for (int i = 0; i < 45; ++i) bar.step();
           }},
      },
  };
}

}  // namespace gallery
