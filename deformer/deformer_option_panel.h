#pragma once
// The deformer's option panel: "Active" and "Before Bone", the list of linked
// spline objects (a check column for each object's own "Active" and its
// name) and the Add, Delete, Clone and Property buttons. The host panel is
// built at the first opening and lives as long as the deformer.

#include <array>

#include "deformer/deformer_panel.h"
#include "panel/control_desc.h"
#include "panel/controls/column_list_control.h"
#include "panel/panel_wrapper.h"

class SplineDeformer;

// Control ids of the panel.
enum DeformerControlId : int {
  DEFORMER_ACTIVE = 0,
  DEFORMER_ADD = 1,
  DEFORMER_DELETE = 2,
  DEFORMER_CLONE = 3,
  DEFORMER_PROPERTY = 4,
  DEFORMER_LIST = 5,
  DEFORMER_BEFORE_BONE = 6,
  DEFORMER_SEPARATOR = 7,
};

class DeformerOptionPanel final : public DeformerPanel {
 public:
  explicit DeformerOptionPanel(SplineDeformer& owner);

  void open(int x, int y) override;
  void show() override;
  bool state(int& x, int& y) const override;
  void onNewTime(LWFrame frame, LWTime time) override;
  void redrawList() override;

  // "Delete", "Clone" and "Property" act on the selected row: ghosted without one.
  void applyEnabling();
  // Answers the list's questions: the row count, the paint walk and the cells.
  void answerList(ListEvent& event);

  PanelWrapper& wrapper() { return panel_; }
  ColumnListControl* list() const { return list_; }

 private:
  bool build();
  static void handleEvent(PanelWrapper* panel, Control* control, void* ownerData, void* eventRecord);
  static void takeControls(PanelWrapper* panel, void* ownerData);
  void onControl(const Control& control, void* eventRecord);
  void onListEvent(ListEvent& event);
  void onAdd();
  void onDelete();
  void onClone();
  // Opens the spline object's panel of the link at the list's current row.
  void openPropertyPanel();
  // The linked items of the selected rows become the host's selection.
  void selectChosenInScene();

  SplineDeformer& owner_;
  PanelWrapper panel_;
  ColumnListControl* list_ = nullptr;
  std::array<ControlDesc, 9> descs_;
  char title_[256] = {};
};
