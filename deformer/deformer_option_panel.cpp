/*
 * Builds and runs the deformer's option panel. The constructor fills descs_ with nine control
 * descriptions. build() hands the host a copy that ends in a record with a negative id, learns the
 * list control through takeControls, and may build a second time to line the list up with the Add
 * button. Events come in through handleEvent and are routed by control id in onControl. The list's
 * paint questions are answered in answerList with the shared LinkListWalk. The button actions
 * change the owner's links through the spline actions, then call notifyUpdate and redraw the list.
 */
#include "deformer/deformer_option_panel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <tuple>

#include "curveobject/curve_object.h"
#include "deformer/link_list_walk.h"
#include "deformer/spline_actions.h"
#include "deformer/spline_deformer.h"
#include "host/server_info.h"
#include "panel/standard_kinds.h"

namespace {

constexpr int kOpenFlags = 0x40;
constexpr int kButtonWidth = 60;
constexpr int kButtonColumnX = 175;
constexpr int kListRows = 8;
// Pulls the list up beside the column of buttons; build() corrects it for the
// heights this host gives its buttons.
constexpr int kListPullUp = -121;
// In the constructor's order the entries are Active 0, separator 1, Add 2, Delete 3, Clone 4,
// Property 5 and the list 6. Reordering descs_ must keep this value in step, because build()
// corrects this entry's y.
constexpr std::size_t kListIndex = 6;  // the list's place in the description

// A check column 20 wide, then a name column 130 wide; the all-zero record ends the array.
const ListColumnDesc kLinkColumns[] = {{COLUMN_CHECK, "", 20}, {COLUMN_TEXT, "Name", 130}, {0, nullptr, 0}};

ControlDesc describe(int id, int typeCode, const char* label, int layout, int x = 0, int y = 0) {
  ControlDesc d;
  d.id = id;
  d.typeCode = typeCode;
  d.label = label;
  d.layoutFlags = layout;
  d.x = x;
  d.y = y;
  return d;
}

// The check box writes straight into the owner's flag through value, so onControl only has to
// report the change.
ControlDesc checkBox(int id, const char* label, int* flag) {
  ControlDesc d = describe(id, STANDARD_BOOL, label, LAYOUT_END_ROW);
  d.value = flag;
  d.flags = CONTROL_KEEP_BOUND;
  return d;
}

// Every button stands at x 175 and is 60 wide; the callers give y 22 for Add, 10 for Property and
// 0 for the others.
ControlDesc button(int id, const char* label, int y) {
  ControlDesc d = describe(id, STANDARD_BUTTON, label, LAYOUT_END_ROW, kButtonColumnX, y);
  d.width = kButtonWidth;
  return d;
}

}  // namespace

DeformerOptionPanel::DeformerOptionPanel(SplineDeformer& owner) : owner_(owner) {
  const GlobalFunc global = owner.globalFunction();
  ControlDesc list = describe(DEFORMER_LIST, CONTROL_COLUMN_LIST, "Bendrail List", LAYOUT_END_ROW, 0, kListPullUp);
  list.words[0].global = global;
  list.words[1].number = LIST_VBAR_ALWAYS;
  list.words[2].number = kListRows;
  list.words[3].number = 1;  // as wide as its columns
  list.words[4].pointer = kLinkColumns;
  descs_ = {
      checkBox(DEFORMER_ACTIVE, "Active", owner.activeFlag()),
      describe(DEFORMER_SEPARATOR, CONTROL_SEPARATOR, nullptr, 0),
      button(DEFORMER_ADD, "Add", 22),
      button(DEFORMER_DELETE, "Delete", 0),
      button(DEFORMER_CLONE, "Clone", 0),
      button(DEFORMER_PROPERTY, "Property", 10),
      list,
      describe(DEFORMER_SEPARATOR, CONTROL_SEPARATOR, nullptr, 0),
      checkBox(DEFORMER_BEFORE_BONE, "Before Bone", owner.beforeBoneFlag()),
  };
}

// ---------------------------------------------------------------- DeformerPanel

bool DeformerOptionPanel::build() {
  // This title is only used for the build; show() replaces it with one that includes the item's
  // name.
  std::snprintf(title_, sizeof title_, "%s", kDeformerInfo.userName);
  // The array handed over ends with a record of negative id.
  static_assert(ControlDesc{}.id < 0);
  // Nine descriptions plus one default record, whose negative id ends the array.
  ControlDesc ended[std::tuple_size_v<decltype(descs_)> + 1];
  std::copy(descs_.begin(), descs_.end(), ended);
  // The handler is set before create() so that takeControls can record list_ during the build, and
  // the alignment check below reads list_.
  panel_.setBuiltHandler(&DeformerOptionPanel::takeControls, this);
  panel_.create(owner_.globalFunction(), title_, ended);
  if (!panel_.isBuilt()) {
    return false;
  }
  // The list is pulled up to stand beside the column of buttons. How far
  // depends on the heights the host gives its buttons, so the first build
  // measures it and, when the list's top misses the top of "Add", builds again.
  const Control* add = panel_.findControl(DEFORMER_ADD);
  if (add != nullptr && list_ != nullptr && list_->y() != add->y()) {
    // For example, if the first build puts the list at y 40 and Add at y 30, the list's y moves by
    // -10, from -121 to -131. Only the list's record in ended is refreshed before the second
    // create.
    descs_[kListIndex].y += add->y() - list_->y();
    ended[kListIndex] = descs_[kListIndex];
    // The second create replaces the first build; if the list still misses, no third attempt is
    // made.
    panel_.create(owner_.globalFunction(), title_, ended);
    if (!panel_.isBuilt()) {
      return false;
    }
  }
  panel_.setEventHandler(&DeformerOptionPanel::handleEvent, this);
  panel_.loadValues();
  return true;
}

void DeformerOptionPanel::takeControls(PanelWrapper* panel, void* ownerData) {
  auto& self = *static_cast<DeformerOptionPanel*>(ownerData);
  // A control with the list's id but a different type is not taken as the list. list_ then stays
  // null, and every step that needs the list is skipped.
  self.list_ = static_cast<ColumnListControl*>(panel->findControl(DEFORMER_LIST));
  if (self.list_ != nullptr && self.list_->typeCode() != CONTROL_COLUMN_LIST) {
    self.list_ = nullptr;
  }
}

void DeformerOptionPanel::show() {
  // The panel is built on first use. A failed build leaves it unopened, and the next show tries to
  // build again.
  if (!panel_.isBuilt() && !build()) {
    return;
  }
  panel_.loadValues();
  // Button enabling and a full list redraw happen only when the panel is not already open.
  if (panel_.isOpen() == 0) {
    applyEnabling();
    if (list_ != nullptr) {
      list_->redraw();  // drawn whole as the panel opens
    }
  }
  // The title is rebuilt at every show, so a renamed item shows its current name.
  std::snprintf(title_, sizeof title_, "%s - %s", kDeformerInfo.userName, owner_.services().titleName(owner_.item()));
  panel_.setTitle(title_);
  panel_.open(kOpenFlags);  // gives the panel the keyboard focus
}

void DeformerOptionPanel::open(int x, int y) {
  show();
  panel_.move(x, y);
}

bool DeformerOptionPanel::state(int& x, int& y) const { return panel_.panelState(x, y) != 0; }

void DeformerOptionPanel::onNewTime(LWFrame frame, LWTime time) {
  if (!panel_.isBuilt()) {
    return;
  }
  for (Control* control = panel_.nextControl(nullptr); control != nullptr; control = panel_.nextControl(control)) {
    control->onNewTime(frame, time);
  }
}

void DeformerOptionPanel::redrawList() {
  // A closed panel is not drawn on: opening it draws the list afresh.
  if (list_ != nullptr && panel_.isOpen() != 0) {
    list_->redraw();
  }
}

void DeformerOptionPanel::applyEnabling() {
  // With no list control, nothing counts as chosen and the three buttons are ghosted.
  const bool chosen = list_ != nullptr && list_->selectedCount() > 0;
  for (int id : {DEFORMER_DELETE, DEFORMER_CLONE, DEFORMER_PROPERTY}) {
    if (Control* control = panel_.findControl(id)) {
      control->setEnabled(chosen);
    }
  }
}

// ---------------------------------------------------------------- events

void DeformerOptionPanel::handleEvent(PanelWrapper*, Control* control, void* ownerData, void* eventRecord) {
  auto& self = *static_cast<DeformerOptionPanel*>(ownerData);
  if (control != nullptr && self.panel_.isBuilt()) {
    self.onControl(*control, eventRecord);
  }
}

void DeformerOptionPanel::onControl(const Control& control, void* eventRecord) {
  switch (control.id()) {
    case DEFORMER_ACTIVE:
    case DEFORMER_BEFORE_BONE:
      // The check box has written the flag already.
      owner_.notifyUpdate();
      break;
    case DEFORMER_ADD:
      onAdd();
      break;
    case DEFORMER_DELETE:
      onDelete();
      break;
    case DEFORMER_CLONE:
      onClone();
      break;
    case DEFORMER_PROPERTY:
      openPropertyPanel();
      break;
    case DEFORMER_LIST:
      // The record is read as a list event only when the control really is the column list.
      if (eventRecord != nullptr && control.typeCode() == CONTROL_COLUMN_LIST) {
        onListEvent(*static_cast<ListEvent*>(eventRecord));
      }
      break;
    default:
      break;
  }
}

void DeformerOptionPanel::onAdd() {
  // A negative row means nothing was added, so no update or redraw follows.
  const int row = addSpline(owner_);
  if (row < 0) {
    return;
  }
  owner_.notifyUpdate();
  if (list_ != nullptr) {
    list_->selectRow(row, true);
    list_->redraw();
  }
}

void DeformerOptionPanel::onDelete() {
  if (list_ == nullptr) {
    return;
  }
  int row = list_->currentRow();
  if (row < 0 || !deleteSpline(owner_, row)) {
    return;
  }
  owner_.notifyUpdate();
  // Deleting the last row moves the selection up one: deleting row 3 of 4 links selects row 2.
  // Deleting the only link leaves row -1.
  if (row >= owner_.linkCount()) {
    row = owner_.linkCount() - 1;
  }
  list_->selectRow(row, true);
  list_->redraw();
}

void DeformerOptionPanel::onClone() {
  if (list_ == nullptr) {
    return;
  }
  const int row = list_->currentRow();
  if (row < 0 || !cloneSpline(owner_, row)) {
    return;
  }
  // The source row stays the chosen one, and its spline object the selected item.
  list_->selectRow(row, true);
  owner_.notifyUpdate();
  list_->redraw();
}

void DeformerOptionPanel::onListEvent(ListEvent& event) {
  switch (event.kind) {
    // The selected rows' items become the host's selection before the update, and then the buttons
    // are enabled or ghosted to match.
    case LIST_SELECTION_CHANGED:
      selectChosenInScene();
      owner_.notifyUpdate();
      applyEnabling();
      break;
    case LIST_CLICK:
      // When b is 0 (the check column in LIST_CELL), the click flips the Active flag of the
      // current row's spline object. The row comes from currentRow, not from a, which is only
      // checked to be non-negative. Only the list body is redrawn.
      if (event.b == 0 && event.a >= 0 && list_ != nullptr) {
        const SplineLink* link = owner_.linkAt(list_->currentRow());
        if (link != nullptr && link->spline() != nullptr) {
          CurveObject& spline = *link->spline();
          spline.setActive(spline.active() != 0 ? 0 : 1);
        }
        list_->redrawRegions(REGION_BODY);
      }
      break;
    case LIST_DOUBLE_CLICK:
      // Opens the property panel only for a double click on column 1, the name column.
      if (event.b == 1 && event.a >= 0) {
        openPropertyPanel();
      }
      break;
    default:
      // Every other list event is a paint question.
      answerList(event);
      break;
  }
}

void DeformerOptionPanel::answerList(ListEvent& event) {
  switch (event.kind) {
    case LIST_ROW_COUNT:
      // A new paint begins: a walk left over from an earlier one means nothing.
      LinkListWalk::reset();
      event.answer[0] = owner_.linkCount();
      break;
    case LIST_FIRST_ROW_PAINT:
      LinkListWalk::start(owner_);
      break;
    case LIST_ROW_PAINT:
      LinkListWalk::advance();
      break;
    case LIST_CELL: {
      const SplineLink* link = LinkListWalk::current();
      if (link == nullptr || link->spline() == nullptr) {
        break;  // a link without its spline object shows empty cells
      }
      // Column 0 answers the spline object's check state. Column 1 answers the host's name for the
      // item, falling back to the name stored in the link, for example one saved for an item that
      // is now gone.
      if (event.b == 0) {
        event.answer[CELL_CHECKED] = link->spline()->active() != 0 ? 1 : 0;
      } else if (event.b == 1) {
        const char* name = owner_.services().itemName(link->item());
        // The answer carries the name's address as an integer.
        event.answer[CELL_TEXT] = reinterpret_cast<std::intptr_t>(name != nullptr ? name : link->name());
      }
      // Whatever the column, a cell whose link has a spline object is never disabled.
      event.answer[CELL_DISABLED] = 0;
      break;
    }
    default:
      break;
  }
}

void DeformerOptionPanel::openPropertyPanel() {
  if (list_ == nullptr) {
    return;
  }
  if (SplineLink* link = owner_.linkAt(list_->currentRow())) {
    link->openPropertyPanel();
  }
}

void DeformerOptionPanel::selectChosenInScene() {
  if (list_ == nullptr) {
    return;
  }
  // The first selected row replaces the host's selection and each later one is added to it. With
  // rows 1 and 3 selected, the calls are selectItem(item of row 1), then addToSelection(item of
  // row 3). With no row selected, the host's selection is left unchanged.
  HostCommand& command = owner_.services().command;
  bool first = true;
  for (int row = 0; row < owner_.linkCount(); ++row) {
    if (!list_->isRowSelected(row)) {
      continue;
    }
    const LWItemID item = owner_.linkAt(row)->item();
    if (first) {
      command.selectItem(item);
      first = false;
    } else {
      command.addToSelection(item);
    }
  }
}
