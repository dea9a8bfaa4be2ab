// addControl reads each kind's descriptor fields where the real host lays
// them out. The descriptors here are raw bytes written at the host's offsets
// (the first figure for 32-bit builds, the second for 64-bit ones), not
// built from our own declaration, so a reader that falls back to another
// layout (every field a pointer-sized word from offset 8, say) is caught.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "panel_fixture.h"

using namespace simhost;
using panelhost::EventLog;
using panelhost::PanelFixture;

namespace {

// One field of a raw descriptor: an int, or a pointer-sized value.
struct Put {
  std::size_t offset;
  std::intptr_t value;
  bool pointerSized;
};

Put i32(std::size_t offset, int value) { return {offset, value, false}; }
template <class P>
Put ptr(std::size_t offset, P pointer) {
  std::intptr_t value = 0;
  static_assert(sizeof(pointer) == sizeof(value));
  std::memcpy(&value, &pointer, sizeof(value));
  return {offset, value, true};
}

// The descriptor bytes the host would be handed: zeros, the kind at 0, the fields at their offsets.
LWPanControlDesc raw(int kind, std::initializer_list<Put> fields) {
  unsigned char bytes[sizeof(LWPanControlDesc)] = {};
  std::memcpy(bytes, &kind, sizeof(kind));
  for (const Put& f : fields) {
    if (f.pointerSized) {
      std::memcpy(bytes + f.offset, &f.value, sizeof(f.value));
    } else {
      const int v = static_cast<int>(f.value);
      std::memcpy(bytes + f.offset, &v, sizeof(v));
    }
  }
  LWPanControlDesc desc;
  std::memcpy(&desc, bytes, sizeof(desc));
  return desc;
}

using Layout = PanelFixture;

TEST_F(Layout, EachKindsSizesAreReadAtTheHostsOffsets) {
  const char* shapes[] = {"Line", "Curve", nullptr};
  struct Case {
    const char* type;
    LWPanControlDesc desc;
    int w, h;  // the field's size; -1: not checked
  };
  const Case cases[] = {
      {"EditControl", raw(1, {i32(4, 10)}), 10 * 7 + 8, -1},                      // string.width
      {"SliderControl", raw(15, {i32(4, 120), i32(8, 0), i32(12, 9)}), 120 + 4 + 56, -1},  // range.width
      {"AreaControl", raw(19, {i32(4, 150), i32(8, 40)}), 150, 40},              // area.width, height
      {"ButtonControl", raw(19, {i32(4, 90), i32(8, 30)}), 90, 30},
      {"ListBoxControl", raw(18, {i32(4, 150), i32(8, 3)}), 150, 3 * 16 + 4},   // listbox.width, visItems
      {"MultiListBoxControl", raw(22, {i32(4, 170), i32(8, 4)}), 170, 4 * 16 + 4},
      {"TreeControl", raw(21, {i32(4, 160), i32(8, 84)}), 160, 84},              // tree.width, height
      {"CustomPopupControl", raw(18, {i32(4, 110)}), 110, -1},                   // popup.width
      {"LWListControl", raw(16, {i32(lwAbi(8, 16), LWI_OBJECT), i32(lwAbi(20, 36), 95)}), 95, -1},  // lwitem.width
      {"PopupControl", raw(9, {ptr(lwAbi(4, 8), shapes), i32(lwAbi(8, 16), 140)}), 140, -1},  // wide popup: vertical
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    LWControl* control = add(c.type, c.desc, "L");
    ASSERT_NE(control, nullptr);
    const Rect f = hostControl(control).field();
    EXPECT_EQ(f.w, c.w);
    if (c.h >= 0) {
      EXPECT_EQ(f.h, c.h);
    }
  }
  EXPECT_TRUE(host.logged("module").empty());
}

TEST_F(Layout, RangesAndChoicesAreReadAtTheHostsOffsets) {
  const char* shapes[] = {"Line", "Curve", "Loop", nullptr};
  EventLog sliderLog, choiceLog;
  LWControl* slider = add("SliderControl", raw(15, {i32(4, 100), i32(8, -7), i32(12, 33)}), "Twist");
  setEvent(slider, EventLog::record, &sliderLog);
  // vertical 1: the choices stand in a column
  LWControl* choice = add("ChoiceControl", raw(9, {ptr(lwAbi(4, 8), shapes), i32(lwAbi(8, 16), 1)}), "Shape");
  setEvent(choice, EventLog::record, &choiceLog);
  openPanel();
  input().enter("Twist", "99").run();
  EXPECT_EQ(getInt(slider, LWCTL_VALUE), 33);
  input().enter("Twist", "-50").run();
  EXPECT_EQ(getInt(slider, LWCTL_VALUE), -7);
  const HostControl& shape = hostControl(choice);
  EXPECT_GT(shape.entryRect(1).y, shape.entryRect(0).y);
  EXPECT_EQ(shape.entryRect(1).x, shape.entryRect(0).x);
  input().choose("Shape", 2).run();
  EXPECT_EQ(getInt(choice, LWCTL_VALUE), 2);
  EXPECT_EQ(choiceLog.count, 1);
  EXPECT_TRUE(host.logged("script").empty());
}

// The module's side of the list callbacks: four rows, two columns, a root with two leaves.
struct Source {
  std::vector<std::string> rows{"A", "B", "C", "D"};
  int counts = 0, names = 0, cells = 0, widths = 0, children = 0, leaves = 0, infos = 0;
  int leaf[2] = {};
  int events = 0;

  static Source& of(void* data) { return *static_cast<Source*>(data); }
  static int count(void* data) { return ++of(data).counts, 4; }
  static const char* name(void* data, int i) { return ++of(data).names, of(data).rows[static_cast<std::size_t>(i)].c_str(); }
  static const char* cell(void* data, int row, int /*column*/) {
    return ++of(data).cells, of(data).rows[static_cast<std::size_t>(row)].c_str();
  }
  static int width(void* data, int column) { return ++of(data).widths, column < 2 ? 60 : 0; }
  static int childCount(void* data, void* node) { return ++of(data).children, node == nullptr ? 2 : 0; }
  static void* child(void* data, void* /*node*/, int i) { return ++of(data).leaves, &of(data).leaf[i]; }
  static const char* info(void* data, void* node, int* /*flags*/) {
    return ++of(data).infos, node == &of(data).leaf[0] ? "First" : "Second";
  }
  static void event(LWControl*, void* data) { ++of(data).events; }
};

TEST_F(Layout, CallbacksAreFoundAtTheHostsOffsets) {
  Source list, popup, multi, tree;
  const LWPanCountFunc count = &Source::count;
  const LWPanNameFunc name = &Source::name;
  struct Case {
    const char* type;
    const char* label;
    LWPanControlDesc desc;
    Source* source;
  };
  const Case cases[] = {
      {"ListBoxControl", "List",
       raw(18, {i32(4, 150), i32(8, 4), ptr(16, count), ptr(lwAbi(20, 24), name)}), &list},
      {"CustomPopupControl", "Popup", raw(18, {i32(4, 120), ptr(8, count), ptr(lwAbi(12, 16), name)}), &popup},
      {"MultiListBoxControl", "Multi",
       raw(22, {i32(4, 150), i32(8, 4), ptr(16, count), ptr(lwAbi(20, 24), LWPanCellFunc{&Source::cell}),
                ptr(lwAbi(24, 32), LWPanColumnWidthFunc{&Source::width})}),
       &multi},
      {"TreeControl", "Tree",
       raw(21, {i32(4, 150), i32(8, 100), ptr(lwAbi(12, 16), LWPanChildCountFunc{&Source::childCount}),
                ptr(lwAbi(16, 24), LWPanChildFunc{&Source::child}), ptr(lwAbi(20, 32), LWPanNodeInfoFunc{&Source::info})}),
       &tree},
  };
  LWControl* last = nullptr;
  for (const Case& c : cases) {
    last = add(c.type, c.desc, c.label);
    ASSERT_NE(last, nullptr) << c.type;
    setEvent(last, &Source::event, c.source);
  }
  openPanel();
  for (const Case& c : cases) input().choose(c.label, 1);
  input().run();
  EXPECT_TRUE(host.logged("script").empty());
  EXPECT_TRUE(host.logged("module").empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(c.source->events, 1) << "the second entry was chosen";
  }
  EXPECT_GT(list.counts, 0);
  EXPECT_GT(list.names, 0);
  EXPECT_GT(popup.counts, 0);
  EXPECT_GT(popup.names, 0);
  EXPECT_GT(multi.counts, 0);
  EXPECT_GT(multi.cells, 0);
  EXPECT_GT(multi.widths, 0);
  EXPECT_GT(tree.children, 0);
  EXPECT_GT(tree.leaves, 0);
  EXPECT_GT(tree.infos, 0);
  LWValue row{};  // the tree, last, reads back the chosen row
  row.intv = {LWT_INTEGER, -1, 0};
  last->get(last, LWCTL_VALUE, &row);
  EXPECT_EQ(row.intv.value, 1);
}

}  // namespace
