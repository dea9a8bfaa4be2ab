// The spline object's panel described as data: every control in panel order
// with its place, bound value and per-type words, and the two pages.

#include "curveobject/curve_object.h"
#include "curveobject/spline_panel.h"
#include "panel/builtin_glyphs.h"
#include "panel/controls/button_control.h"
#include "panel/controls/column_list_control.h"
#include "panel/controls/parameter_control.h"
#include "panel/controls/tab_strip_control.h"
#include "panel/standard_kinds.h"

namespace {

// The tab strip's two tabs. describe passes the count 2 beside this table, so adding a tab means
// changing both.
const TabDesc kTabs[] = {
    {"Anchor Point", 0, 0},
    {"Transform", 0, 1},
};

// One text column, 100 wide; the entry after it ends the table.
const ListColumnDesc kListColumns[] = {
    {COLUMN_TEXT, "Anchor Point", 100},
    {0, nullptr, 0},
};

constexpr int kListFlags = 0x62;
// The list is pulled up beside the column of buttons, to just below the tab
// strip (25 high here); 25 less than that, its title would lie under the tabs.
constexpr int kListPullUp = -120;
// describe writes this into the list's words[2], over the null that words() put there.
constexpr int kListRows = 7;
constexpr int kTabStripFlags = TABS_BOX_BASELINE | TABS_SHOW_GROUPS;
constexpr int kWeightMapType = 0x57474854;  // "WGHT"
// The bar's size, handed over by barDesc. The progress control itself is described 110 wide.
constexpr int kProgressBarLength = 115;
constexpr int kProgressBarHeight = 4;

// Control ids of page 0, ended by -1.
const int kAnchorPage[] = {
    SPLINE_ADD,           SPLINE_DELETE,          SPLINE_UP,        SPLINE_DOWN, SPLINE_LIST, SPLINE_NORMALIZE,
    SPLINE_REST_POSITION, SPLINE_DISPLAY_QUALITY, SPLINE_SEPARATOR, -1};
// The Transform page's four separators all carry SPLINE_PAGE_SEPARATOR, so this list names that id
// once for all of them.
const int kTransformPage[] = {
    SPLINE_ACTIVE,   SPLINE_WEIGHT_MAP, SPLINE_FIX_LENGTH,        SPLINE_POSITION,       SPLINE_SCALE,
    SPLINE_SET_REST, SPLINE_PROGRESS,   SPLINE_TRANSFORM_QUALITY, SPLINE_PAGE_SEPARATOR, -1};

const GroupTableEntry kPages[] = {
    {0, kAnchorPage},
    {1, kTransformPage},
    {-1, nullptr},
};

// desc keeps a pointer to the glyph's pixel data rather than the pixels themselves, so the glyph
// must outlive every use of desc.
GlyphDesc arrowGlyph(int number) {
  const Glyph& glyph = builtInGlyph(number);
  GlyphDesc desc;
  desc.pixels = glyph.pixels().data();
  desc.width = glyph.width();
  desc.height = glyph.height();
  return desc;
}

// Built once, at the first call; the address put into descs_ stays the same when describe runs
// again.
const GlyphDesc& upArrow() {
  static const GlyphDesc desc = arrowGlyph(GLYPH_UP);
  return desc;
}

const GlyphDesc& downArrow() {
  static const GlyphDesc desc = arrowGlyph(GLYPH_DOWN);
  return desc;
}

// Fills only the id, kind, label and placement; every other field keeps its ControlDesc default.
ControlDesc control(int id, int typeCode, const char* label, int width, int layout, int x, int y) {
  ControlDesc d;
  d.id = id;
  d.typeCode = typeCode;
  d.label = label;
  d.width = width;
  d.layoutFlags = layout;
  d.x = x;
  d.y = y;
  return d;
}

// value is where the control reads and writes; minimum goes with CONTROL_CLAMP_MIN.
ControlDesc bound(ControlDesc d, void* value, int flags, double minimum = 0.0) {
  d.value = value;
  d.flags = flags;
  d.minimum = minimum;
  return d;
}

// words[0] is word 16, so w17 to w19 land in words[1] to words[3]. Omitted arguments still write 0
// or null, so any other write to those slots must follow this call.
ControlDesc words(ControlDesc d, GlobalFunc global, std::intptr_t w17 = 0, const void* w18 = nullptr,
                  std::intptr_t w19 = 0) {
  d.words[0].global = global;
  d.words[1].number = w17;
  d.words[2].pointer = w18;
  d.words[3].number = w19;
  return d;
}

// Words 16 to 18: the global lookup, the parameter's record, with the key navigator.
ControlDesc parameter(ControlDesc d, GlobalFunc global, ParameterRecord& record) {
  d.words[0].global = global;
  d.words[1].pointer = &record;
  d.words[2].number = PARAMETER_KEY_NAVIGATOR;
  return d;
}

// Words 16 to 18: the global lookup, the bar's length and height.
ControlDesc barDesc(ControlDesc d, GlobalFunc global) {
  d.words[0].global = global;
  d.words[1].number = kProgressBarLength;
  d.words[2].number = kProgressBarHeight;
  return d;
}

// No label, width or offset.
ControlDesc separator(int id) { return control(id, CONTROL_SEPARATOR, nullptr, 0, 0, 0, 0); }

}  // namespace

// A static table, valid for the whole run.
const GroupTableEntry* SplinePanel::pages() { return kPages; }

// Rebuilds descs_ from scratch at every call, in panel order. The list is built outside the braces
// because words[2] and words[4] are set after words() has filled them.
void SplinePanel::describe() {
  const GlobalFunc global = curve_.globalFunction();
  // Pointers into the object's fields; bound stores them, so each control edits the object
  // directly. Weight Map instead binds the panel's own vmapName_.
  const CurveObject::BoundFields fields = curve_.boundFields();
  constexpr int keep = CONTROL_KEEP_BOUND;
  // Display Quality and Transform Quality use this flag with a minimum of 1.0.
  constexpr int keepClamped = CONTROL_KEEP_BOUND | CONTROL_CLAMP_MIN;
  constexpr int centredPush = BUTTON_PUSH | BUTTON_CENTER;

  ControlDesc list = words(control(SPLINE_LIST, CONTROL_COLUMN_LIST, "Anchor Point List", 150, 1, 0, kListPullUp),
                           global, kListFlags, nullptr);
  list.words[2].number = kListRows;
  list.words[4].pointer = kListColumns;

  descs_ = {
      words(control(SPLINE_TABS, CONTROL_TAB_STRIP, "", 0, 1, 0, 0), global, 2, kTabs, kTabStripFlags),
      control(SPLINE_ADD, STANDARD_BUTTON, "Add", 60, 1, 158, 25),
      control(SPLINE_DELETE, STANDARD_BUTTON, "Delete", 60, 1, 158, 0),
      words(control(SPLINE_UP, CONTROL_BUTTON, "", 19, 0, 158, 0), global, centredPush, &upArrow()),
      words(control(SPLINE_DOWN, CONTROL_BUTTON, "", 19, 1, 0, 0), global, centredPush, &downArrow()),
      control(SPLINE_NORMALIZE, STANDARD_BUTTON, "Normalize", 80, 1, 158, 10),
      control(SPLINE_REST_POSITION, STANDARD_BUTTON, "Rest Position", 80, 1, 158, 0),
      list,
      separator(SPLINE_SEPARATOR),
      bound(control(SPLINE_DISPLAY_QUALITY, STANDARD_NUM, "Display Quality", 0, 1, 0, 0), fields.displayQuality,
            keepClamped, 1.0),
      bound(control(SPLINE_ACTIVE, STANDARD_BOOL, "Active", 0, 9, 0, 27), fields.active, keep),
      separator(SPLINE_PAGE_SEPARATOR),
      bound(words(control(SPLINE_WEIGHT_MAP, CONTROL_VMAP_POPUP, "Weight Map", 150, 3, 0, 0), global, kWeightMapType),
            vmapName_, keep),
      separator(SPLINE_PAGE_SEPARATOR),
      bound(control(SPLINE_FIX_LENGTH, STANDARD_BOOL, "Fix Length", 0, 1, 0, 0), fields.fixLengthFlg, keep),
      parameter(control(SPLINE_POSITION, CONTROL_PARAMETER, "Position", 0, 3, 10, 0), global, curve_.fixLengthPos()),
      parameter(control(SPLINE_SCALE, CONTROL_PARAMETER, "Scale", 0, 3, 10, 0), global, curve_.fixLengthSize()),
      separator(SPLINE_PAGE_SEPARATOR),
      words(control(SPLINE_SET_REST, CONTROL_BUTTON, "Set Rest Position", 0, 0, 0, 0), global, BUTTON_PUSH),
      barDesc(control(SPLINE_PROGRESS, CONTROL_PROGRESS_BAR, "", 110, 1, -3, 0), global),
      separator(SPLINE_PAGE_SEPARATOR),
      bound(control(SPLINE_TRANSFORM_QUALITY, STANDARD_NUM, "Transform Quality", 0, 1, 0, 0), fields.transformQuality,
            keepClamped, 1.0),
      ControlDesc{},  // id -1 ends the description
  };
}
