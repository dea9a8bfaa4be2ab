#pragma once
// SplinePanel: the spline object's two-page option panel. Page "Anchor Point"
// edits the anchor chain and the display quality; page "Transform" holds what
// linked deformers read and "Set Rest Position", and is usable only while a
// deformer is linked. The controls and the host panel are built at the first
// opening and kept until the instance ends.

#include <memory>
#include <vector>

#include "curveobject/bar_progress.h"
#include "curveobject/curve_panel.h"
#include "host/liveness.h"
#include "panel/panel_wrapper.h"

class CurveObject;
class ColumnListControl;
class TabStripControl;
class ProgressBarControl;
struct ListEvent;

// Control ids of the panel.
enum SplinePanelId : int {
  SPLINE_TABS = 1,
  SPLINE_ADD = 2,
  SPLINE_DELETE = 3,
  SPLINE_UP = 4,
  SPLINE_DOWN = 5,
  SPLINE_LIST = 6,
  SPLINE_NORMALIZE = 7,
  SPLINE_REST_POSITION = 8,
  SPLINE_DISPLAY_QUALITY = 9,
  SPLINE_SEPARATOR = 10,
  SPLINE_ACTIVE = 11,
  SPLINE_WEIGHT_MAP = 12,
  SPLINE_FIX_LENGTH = 13,
  SPLINE_POSITION = 14,
  SPLINE_SCALE = 15,
  SPLINE_SET_REST = 16,
  SPLINE_PROGRESS = 17,
  SPLINE_TRANSFORM_QUALITY = 18,
  SPLINE_PAGE_SEPARATOR = 19,
};

class SplinePanel : public CurvePanel {
 public:
  // Nothing is built yet (see open).
  explicit SplinePanel(CurveObject& curve);
  ~SplinePanel() override = default;

  void openAt(int x, int y) override;
  void open() override;
  bool openState(int& x, int& y) override;
  void timeChanged(LWFrame frame, LWTime time) override;
  void redrawAnchorList() override;
  bool hasAnchorList() const override { return list_ != nullptr; }
  bool anchorRowSelected(int row) const override;
  void linkChanged(bool hasLink) override;
  void activeChanged(int active) override;
  int page() const override;
  void setPage(int page) override;
  int progressTotal() const override;
  void setProgress(int done, int total) override;
  BindingProgress* bindingProgress() override;

  // Describes and creates the controls; at the first opening and again when the host panel has gone.
  void build();
  // Which controls may be used now: the Transform page with a link, the list
  // buttons by the selected rows, Position and Scale with Fix Length.
  void updateEnabling();

  PanelWrapper& wrapper() { return panel_; }
  ColumnListControl* anchorList() const { return list_; }
  TabStripControl* tabStrip() const { return tabs_; }
  ProgressBarControl* progressBar() const { return bar_; }

 private:
  static void onEvent(PanelWrapper* panel, Control* control, void* self, void* eventRecord);
  static void onBuilt(PanelWrapper* panel, void* self);
  void event(Control& control, void* eventRecord);
  void listEvent(ListEvent& event);
  void add();
  void remove();
  void moveUp();
  void moveDown();
  void setRestPosition();
  // The list shows the chain again with row selected alone (none for -1).
  void showRows(int selectedRow);
  // The OK/Cancel question "Bendrail - confirmation" with its first line,
  // holding the object and alsoHeld (may be null). Gone: the panel has ended
  // too and the caller returns without touching it.
  ModalAnswer confirm(const char* line1, const Liveness* alsoHeld) const;
  void describe();
  // The group table: page 0 "Anchor Point", page 1 "Transform".
  static const GroupTableEntry* pages();

  CurveObject& curve_;
  PanelWrapper panel_;
  std::vector<ControlDesc> descs_;
  TabStripControl* tabs_ = nullptr;
  ColumnListControl* list_ = nullptr;
  ProgressBarControl* bar_ = nullptr;
  BarProgress barProgress_;
  // The weight map popup keeps its name here; the object takes it at each event.
  char vmapName_[256] = {};
  char title_[260] = {};
};

// The panel every spline object the module creates is given.
std::unique_ptr<CurvePanel> makeSplinePanel(CurveObject& curve);
