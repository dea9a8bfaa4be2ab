/*
 * Builds the Add and Clone dialogs as arrays of control descriptions ending with a zeroed entry,
 * and runs them modally on the shared values. The panel loads the shared values before it opens.
 * It stores them back only when the user pressed OK and the caller's hold is still intact, so a
 * cancelled or broken run leaves every shared value as it was.
 */
#include "deformer/spline_dialogs.h"

#include <cstdint>
#include <cstdio>

#include "host/messages.h"
#include "host/server_info.h"
#include "panel/control_desc.h"
#include "panel/controls/item_picker_control.h"
#include "panel/panel_wrapper.h"
#include "panel/standard_kinds.h"

namespace {

constexpr int kDialogLayout = LAYOUT_END_ROW | LAYOUT_LABEL_COLUMN;
constexpr std::intptr_t kWeightMapType = 0x57474854;  // 'WGHT': weight maps
constexpr int kNameFieldWidth = 30;
constexpr int kWeightMapPopupWidth = 150;
constexpr int kOpenFlags = 3;

// Every field gets id 0 and the same layout: a label column and a row of its own.
ControlDesc dialogField(int typeCode, const char* label, void* value) {
  ControlDesc d;
  d.id = 0;
  d.typeCode = typeCode;
  d.label = label;
  d.value = value;
  d.layoutFlags = kDialogLayout;
  return d;
}

// A count field that the host keeps within [minimum, maximum].
ControlDesc countField(const char* label, int* value, int minimum, int maximum) {
  ControlDesc d = dialogField(STANDARD_NUM, label, value);
  d.flags = CONTROL_CLAMP_MIN | CONTROL_CLAMP_MAX;
  d.minimum = minimum;
  d.maximum = maximum;
  return d;
}

// The host's title text is the format, and it is given the deformer's user name; longer results
// are cut to 255 bytes.
void dialogTitle(char (&title)[256], const char* format) {
  std::snprintf(title, sizeof title, format, kDeformerInfo.userName);
}

}  // namespace

// Built on first use and shared by every deformer the module serves.
SplineDialogValues& splineDialogValues() {
  static SplineDialogValues values;
  return values;
}

bool runAddSplineDialog(GlobalFunc global, LWItemID& attachItem, const ModalHold& hold) {
  SplineDialogValues& values = splineDialogValues();
  // The picker keeps an item as an int; every dialog starts without one.
  int attach = 0;

  ControlDesc descs[6];
  descs[0] = dialogField(STANDARD_EDIT, "Name", values.splineName);
  descs[0].width = kNameFieldWidth;
  descs[1] = dialogField(CONTROL_VMAP_POPUP, "Weight Map", values.weightMapName);
  descs[1].width = kWeightMapPopupWidth;
  descs[1].words[0].global = global;
  descs[1].words[1].number = kWeightMapType;
  // The host keeps this within 0 to 1024, the same bounds createSplineObject clamps to.
  descs[2] = countField("Anchor Point Count", &values.anchorCount, 0, SplineDialogValues::kMaxAnchorCount);
  descs[3] = dialogField(STANDARD_FLOAT, "Distance", &values.distance);
  descs[4] = dialogField(CONTROL_ITEM_PICKER, "Attach Item", &attach);
  descs[4].words[0].global = global;
  descs[4].words[1].number = PICK_OBJECTS;
  descs[5] = ControlDesc{};  // the end

  char title[256];
  dialogTitle(title, hostText(kTitleAddSpline));
  PanelWrapper dialog;
  if (!dialog.create(global, title, descs)) {
    return false;
  }
  dialog.loadValues();
  // Returning before storeValues is what leaves the shared values and attachItem untouched on
  // cancel or a broken hold.
  if (!dialog.runModal(false, nullptr, kOpenFlags) || !hold.intact()) {
    return false;
  }
  dialog.storeValues();
  attachItem = itemIdFromValue(static_cast<std::uint32_t>(attach));
  return true;
}

bool runCloneSplineDialog(GlobalFunc global, const ModalHold& hold) {
  SplineDialogValues& values = splineDialogValues();
  ControlDesc descs[2];
  // The host keeps the count within 1 to 1024, so an accepted clone dialog asks for at least one
  // copy.
  descs[0] = countField("Clone Count", &values.cloneCount, 1, SplineDialogValues::kMaxCloneCount);
  descs[1] = ControlDesc{};

  char title[256];
  dialogTitle(title, hostText(kTitleCloneSpline));
  PanelWrapper dialog;
  if (!dialog.create(global, title, descs)) {
    return false;
  }
  dialog.loadValues();
  if (!dialog.runModal(true, dialog.findControl(0), kOpenFlags) || !hold.intact()) {
    return false;
  }
  dialog.storeValues();
  return true;
}
