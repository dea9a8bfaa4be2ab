#pragma once
// SplineDeformer: the spline deformer ("Flexwarp"), a displacement server on a
// mesh object. It links to spline objects and, for every point, adds up the
// weighted moves that each active linked spline gives it.

#include <cstddef>
#include <memory>
#include <vector>

#include "deform/point_index.h"
#include "deformer/deformer_panel.h"
#include "deformer/spline_link.h"
#include "host/host_services.h"
#include "host/instance_base.h"

class SplineDeformer : public DisplacementBase {
 public:
  SplineDeformer(GlobalFunc global, LWItemID item);
  // Releases the panel, then every link.
  ~SplineDeformer() override;

  // Host operations.
  LWError load(const LWLoadState* state) override;
  LWError save(const LWSaveState* state) override;
  const char* descln() override;
  const LWItemID* useItems() override;
  void changeID(const LWItemID* pairs) override;
  LWError newTime(LWFrame frame, LWTime time) override;
  void openPanel(int x, int y) override;
  void options() override;
  bool panelState(int& x, int& y) override;
  void timeChanged(LWFrame frame, LWTime time) override;
  void evaluate(LWDisplacementAccess* access) override;
  unsigned int flags() override;

  // Options.
  int active() const { return active_; }
  void setActive(int flag) { active_ = flag; }
  int beforeBone() const { return beforeBone_; }
  void setBeforeBone(int flag) { beforeBone_ = flag; }
  // The flags themselves, for the panel's check boxes to write.
  int* activeFlag() { return &active_; }
  int* beforeBoneFlag() { return &beforeBone_; }

  // Links, in list order.
  // A new link for item, resolved at once, appended at the end.
  SplineLink& addLink(LWItemID item);
  // Destroys the link at index; false when there is none.
  bool removeLink(int index);
  // The link at index, or null beyond the end (or below 0).
  SplineLink* linkAt(int index) const;
  int linkCount() const { return static_cast<int>(links_.size()); }

  // "Set Rest Position" through the link at index at time, then the update
  // notice; false (nothing done) when there is no resolved link there.
  bool setRestPosition(int index, LWTime time);

  // Set when links were loaded or renumbered; cleared by the next newTime.
  bool relistPending() const { return relistPending_; }

  HostServices& services() { return services_; }

  // The option panel; null until one is attached. Every panel step goes through it.
  DeformerPanel* panel() const { return panel_.get(); }
  void attachPanel(std::unique_ptr<DeformerPanel> panel) { panel_ = std::move(panel); }
  // Redraws the panel's list of linked spline objects, when there is one.
  void redrawLinkList();

 private:
  // An unresolved link appended at the end (loading; resolved at the next newTime).
  SplineLink& appendLink(LWItemID item, const char* name);
  // The place of a point the index does not know: the mesh scanned once more
  // (once per time step); kNone when that does not find it either.
  std::size_t placeOfUnknownPoint(const LWDisplacementAccess& access);

  HostServices services_;
  std::unique_ptr<DeformerPanel> panel_;
  int active_ = 1;
  int beforeBone_ = 0;
  std::vector<std::unique_ptr<SplineLink>> links_;  // owned; addresses stay put for the spline objects
  PointIndex points_;       // the mesh's point identifiers in scan order: the bindings' order
  bool rescanned_ = false;  // the index was scanned again since the last new time
  bool relistPending_ = false;
};
