// What each control of the spline object's panel does when the user works it,
// and the anchor list's rows.

#include "curveobject/anchor_list_cursor.h"
#include "curveobject/curve_object.h"
#include "curveobject/link_observer.h"
#include "curveobject/spline_panel.h"
#include "host/messages.h"
#include "host/modal_question.h"
#include "host/server_info.h"
#include "panel/controls/column_list_control.h"
#include "panel/controls/progress_bar_control.h"

void SplinePanel::onEvent(PanelWrapper* /*panel*/, Control* control, void* self, void* eventRecord) {
  auto& me = *static_cast<SplinePanel*>(self);
  // A control may still report while its host panel is being taken down.
  if (control == nullptr || !me.panel_.isBuilt()) {
    return;
  }
  me.event(*control, eventRecord);
}

void SplinePanel::event(Control& control, void* eventRecord) {
  LinkObserver* link = curve_.link();
  switch (control.id()) {
    case SPLINE_ADD:
      add();
      break;
    case SPLINE_DELETE:
      remove();
      break;
    case SPLINE_UP:
      moveUp();
      break;
    case SPLINE_DOWN:
      moveDown();
      break;
    case SPLINE_LIST:
      if (eventRecord != nullptr) listEvent(*static_cast<ListEvent*>(eventRecord));
      break;
    case SPLINE_NORMALIZE:
      // False: the object ended during the question, and this panel with it.
      if (curve_.alignSelectedAnchors()) curve_.notifyUpdate();
      break;
    case SPLINE_REST_POSITION:
      if (curve_.resetSelectedToRest()) curve_.notifyUpdate();
      break;
    case SPLINE_DISPLAY_QUALITY:
      curve_.notifyUpdate();
      break;
    case SPLINE_ACTIVE:
      if (link != nullptr) {
        link->redrawOwnerList();
        link->notifyOwner();
      }
      break;
    case SPLINE_WEIGHT_MAP:
      curve_.setWeightMapName(vmapName_);
      if (link != nullptr) link->notifyOwner();
      break;
    case SPLINE_POSITION:
    case SPLINE_SCALE:
    case SPLINE_TRANSFORM_QUALITY:
      if (link != nullptr) link->notifyOwner();
      break;
    case SPLINE_FIX_LENGTH:
      updateEnabling();
      if (link != nullptr) link->notifyOwner();
      break;
    case SPLINE_SET_REST:
      setRestPosition();
      break;
    default:
      break;
  }
}

void SplinePanel::listEvent(ListEvent& e) {
  switch (e.kind) {
    case LIST_SELECTION_CHANGED:
      curve_.selectAnchorItems();
      curve_.notifyUpdate();
      updateEnabling();
      break;
    case LIST_ROW_COUNT:
      resetAnchorListCursor();
      e.answer[0] = curve_.currentChain().count;
      break;
    case LIST_FIRST_ROW_PAINT:
      setAnchorListCursor(curve_.currentChain().head);
      break;
    case LIST_ROW_PAINT:
      if (Anchor* cursor = anchorListCursor()) setAnchorListCursor(cursor->next);
      break;
    case LIST_CELL: {
      const Anchor* cursor = anchorListCursor();
      if (e.b != 0 || cursor == nullptr) {
        break;  // a cell asked for outside a paint has no anchor to show
      }
      // A deleted item shows the name the anchor keeps (read from the scene, or "(none)").
      const char* name = curve_.services().itemName(cursor->item);
      if (name == nullptr) {
        name = cursor->name.c_str();
      }
      e.answer[CELL_TEXT] = reinterpret_cast<std::intptr_t>(name);
      e.answer[CELL_CHECKED] = 0;
      break;
    }
    default:
      break;
  }
}

void SplinePanel::showRows(int selectedRow) {
  list_->redraw();
  list_->selectRow(selectedRow, false);
  // The selection changed without the list's event: the buttons follow it here.
  updateEnabling();
}

void SplinePanel::add() {
  const int row = list_ != nullptr ? list_->currentRow() : -1;
  const int added = curve_.addAnchorDialog(row);
  if (added < 0) {
    return;
  }
  if (list_ != nullptr) showRows(added);
  curve_.notifyUpdate();
}

void SplinePanel::remove() {
  if (list_ == nullptr || confirm(hostText(kMessageDeletePoints), nullptr) != ModalAnswer::Ok) {
    return;
  }
  if (list_->selectedCount() > 1) {
    curve_.deleteSelectedAnchors();
    showRows(-1);
  } else {
    const int row = list_->currentRow();
    curve_.deleteAnchor(row);
    const int last = curve_.currentChain().count - 1;
    showRows(row <= last ? row : last);
  }
  curve_.notifyUpdate();
}

void SplinePanel::moveUp() {
  const int row = list_ != nullptr ? list_->currentRow() : -1;
  if (row > 0) {
    curve_.moveAnchorUp(row);
    showRows(row - 1);
  }
  curve_.notifyUpdate();
}

void SplinePanel::moveDown() {
  const int row = list_ != nullptr ? list_->currentRow() : -1;
  if (row >= 0 && row < curve_.currentChain().count - 1) {
    curve_.moveAnchorDown(row);
    showRows(row + 1);
  }
  curve_.notifyUpdate();
}

void SplinePanel::setRestPosition() {
  LinkObserver* link = curve_.link();
  // The question holds the link too: its deformer may end meanwhile.
  if (link == nullptr || confirm(hostText(kMessageSetRestPosition), &link->liveness()) != ModalAnswer::Ok) {
    return;
  }
  if (!link->setRestPosition(curve_.time())) {
    return;
  }
  if (bar_ != nullptr) bar_->start(0, link->linkedPointCount(), 1);
  link->notifyOwner();
}

ModalAnswer SplinePanel::confirm(const char* line1, const Liveness* alsoHeld) const {
  // Nothing of this panel is touched after the question: it may have ended with its object.
  return askOkCancel(curve_.services().messages, kSplineObjectInfo.userName, line1,
                     ModalHold{&curve_.liveness(), alsoHeld});
}
