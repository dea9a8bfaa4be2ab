/*
 * Implements CurvePanel by writing each call into a Record that the caller owns. Calls that change
 * the panel append a text line to calls and update the matching fields. Queries read those fields
 * back. A test can therefore script what the panel reports (open state, page, point count,
 * selected rows) and afterwards check which requests the spline object made, and in what order.
 */
#pragma once
// A stand-in option panel that records what the spline object asks of it.

#include <set>
#include <string>
#include <vector>

#include "curveobject/curve_panel.h"

class FakePanel : public CurvePanel {
 public:
  // Owned by the test, so the call log and the destroyed flag can still be read after the instance
  // and its panel are gone; progressDone starts at -1 so that a progress never set differs from a
  // progress of 0.
  struct Record {
    std::vector<std::string> calls;
    bool open = false;
    int x = 0, y = 0, page = 0, progressDone = -1, progressTotal = 0;
    bool hasList = true;
    std::set<int> selectedRows;
    bool destroyed = false;
  };

  explicit FakePanel(Record& record) : r_(record) {}
  ~FakePanel() override { r_.destroyed = true; }

  void openAt(int x, int y) override {
    r_.calls.push_back("openAt " + std::to_string(x) + " " + std::to_string(y));
    r_.open = true;
    r_.x = x;
    r_.y = y;
  }
  void open() override {
    r_.calls.push_back("open");
    r_.open = true;
  }
  // Writes x and y only while open; when closed they keep whatever the caller passed in and false
  // is returned.
  bool openState(int& x, int& y) override {
    if (r_.open) {
      x = r_.x;
      y = r_.y;
    }
    return r_.open;
  }
  // Only the frame goes into the log; the time argument is ignored.
  void timeChanged(LWFrame frame, LWTime) override { r_.calls.push_back("timeChanged " + std::to_string(frame)); }
  void redrawAnchorList() override { r_.calls.push_back("redrawAnchorList"); }
  bool hasAnchorList() const override { return r_.hasList; }
  bool anchorRowSelected(int row) const override { return r_.selectedRows.count(row) > 0; }
  void linkChanged(bool hasLink) override { r_.calls.push_back(hasLink ? "link" : "no link"); }
  void activeChanged(int active) override { r_.calls.push_back("active " + std::to_string(active)); }
  int page() const override { return r_.page; }
  void setPage(int page) override {
    r_.calls.push_back("page " + std::to_string(page));
    r_.page = page;
  }
  int progressTotal() const override { return r_.progressTotal; }
  void setProgress(int done, int total) override {
    r_.calls.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
    r_.progressDone = done;
    r_.progressTotal = total;
  }

 private:
  // A reference, so the Record must outlive this panel.
  Record& r_;
};
