#pragma once
// CurvePanel: what the spline object asks of its option panel. The instance
// holds at most one; while it holds none every panel step is skipped, so this
// interface is the only place the panel plugs in.

#include "lwsdk/lw_types.h"

class BindingProgress;

class CurvePanel {
 public:
  virtual ~CurvePanel() = default;  // closes and destroys the host panel and frees its controls

  CurvePanel() = default;
  CurvePanel(const CurvePanel&) = delete;
  CurvePanel& operator=(const CurvePanel&) = delete;

  // Opens the panel at a screen position (a saved scene reopening it).
  virtual void openAt(int x, int y) = 0;
  // Opens the panel where it was (the interface's options entry).
  virtual void open() = 0;
  // True with the position while the panel is open.
  virtual bool openState(int& x, int& y) = 0;

  // Every control hears of the new frame and time.
  virtual void timeChanged(LWFrame frame, LWTime time) = 0;
  // The anchor list shows the current chain again.
  virtual void redrawAnchorList() = 0;
  // Whether the anchor list exists and whether one of its rows is selected;
  // drawing highlights by rows only while the list exists.
  virtual bool hasAnchorList() const = 0;
  virtual bool anchorRowSelected(int row) const = 0;

  // The "Transform" page is usable only with a link.
  virtual void linkChanged(bool hasLink) = 0;
  // The "Active" check box follows the instance.
  virtual void activeChanged(int active) = 0;

  // The tab strip's page and the progress bar, saved with the panel state.
  virtual int page() const = 0;
  virtual void setPage(int page) = 0;
  virtual int progressTotal() const = 0;  // points of the object deformed through the link; 0 without one
  virtual void setProgress(int done, int total) = 0;
  // The progress bar that binding steps once per bound point while the panel
  // shows it; null when there is none (the default).
  virtual BindingProgress* bindingProgress() { return nullptr; }
};
