// The Add dialog: name, distance, child flag and an item to attach. What was
// entered last is shown again at the next opening, by any spline object.

#include <cstdint>
#include <cstdio>

#include "curveobject/curve_object.h"
#include "host/liveness.h"
#include "host/messages.h"
#include "host/server_info.h"
#include "panel/controls/item_picker_control.h"
#include "panel/panel_wrapper.h"
#include "panel/standard_kinds.h"

namespace {

struct AddAnchorValues {
  char name[32] = "AnchorPoint";
  double distance = 1.0;
  int addChild = 0;
};

AddAnchorValues& rememberedValues() {
  static AddAnchorValues values;
  return values;
}

constexpr int kNameFieldWidth = 30;  // also the text length the field hands back, within name[]
static_assert(kNameFieldWidth <= static_cast<int>(sizeof(AddAnchorValues::name)));

enum AddDialogId : int { NAME_FIELD = 1, DISTANCE_FIELD = 2, CHILD_FIELD = 3, ATTACH_FIELD = 4 };

ControlDesc field(int id, int typeCode, const char* label, void* value) {
  ControlDesc desc;
  desc.id = id;
  desc.typeCode = typeCode;
  desc.label = label;
  desc.value = value;
  desc.layoutFlags = LAYOUT_END_ROW | LAYOUT_LABEL_COLUMN;
  return desc;
}

}  // namespace

int CurveObject::addAnchorDialog(int index) {
  AddAnchorValues& values = rememberedValues();
  int attach = 0;  // the picker's item identifier; none at every opening
  ControlDesc descs[5];
  descs[0] = field(NAME_FIELD, STANDARD_EDIT, "Name", values.name);
  descs[0].width = kNameFieldWidth;
  descs[1] = field(DISTANCE_FIELD, STANDARD_FLOAT, "Distance", &values.distance);
  descs[2] = field(CHILD_FIELD, STANDARD_BOOL, "Add Child", &values.addChild);
  descs[3] = field(ATTACH_FIELD, CONTROL_ITEM_PICKER, "Attach Item", &attach);
  descs[3].words[0].global = global_;
  descs[3].words[1].number = PICK_OBJECTS | PICK_BONES;
  // descs[4] keeps the negative id that ends the description.

  char title[260];
  std::snprintf(title, sizeof title, hostText(kMessageAddAnchorTitle), kSplineObjectInfo.userName);
  PanelWrapper dialog;
  if (!dialog.create(global_, title, descs)) {
    return -1;
  }
  dialog.loadValues();
  // The host may destroy this object while the dialog is open; then nothing of it is touched.
  const ModalHold hold{&liveness()};
  if (!dialog.runModal(false, nullptr, 0) || !hold.intact()) {
    return -1;
  }
  // Read back only on OK, so that Cancel leaves the remembered values alone.
  dialog.storeValues();
  dialog.destroy();
  return addAnchor(index, values.name, values.distance, values.addChild,
                   itemIdFromValue(static_cast<std::uint32_t>(attach)));
}
