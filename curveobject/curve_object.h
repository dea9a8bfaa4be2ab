#pragma once
// CurveObject: the spline object ("Bendrail"), a custom object whose cubic
// spline runs through a chain of anchor items. It rebuilds its current chain
// at every new time, keeps a frozen rest chain, draws itself in the views and
// publishes itself in the instance directory so that deformers can find it.

#include <memory>
#include <string>
#include <vector>

#include "geometry/anchor.h"
#include "host/host_services.h"
#include "host/instance_base.h"
#include "host/lw_types.h"
#include "host/parameter_record.h"

class CurvePanel;
class SplineLink;

class CurveObject : public CustomObjectBase {
 public:
  // Stored display and transform qualities are kept within [1, kMaxQuality]
  // when read from a scene, so a file cannot make the host hang or run out of memory.
  static constexpr int kMaxQuality = 10000;
  static constexpr int kDefaultQuality = 32;
  static constexpr std::size_t kVmapNameSize = 256;

  // A stored quality brought into [1, kMaxQuality].
  static constexpr int boundedQuality(int quality) {
    return quality < 1 ? 1 : (quality > kMaxQuality ? kMaxQuality : quality);
  }

  CurveObject(GlobalFunc global, LWItemID item);
  ~CurveObject() override;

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
  void evaluate(Access* access) override;
  unsigned int flags() override;

  // Chains.
  AnchorList& currentChain() { return current_; }
  const AnchorList& currentChain() const { return current_; }
  const AnchorList& restChain() const { return rest_; }
  AnchorList& restChain() { return rest_; }  // a clone takes over its source's rest chain

  // Settings that linked deformers read.
  int active() const { return active_; }
  void setActive(int flag);
  const char* vmapName() const { return vmapName_.c_str(); }
  // Copies the name (cut to kVmapNameSize - 1 bytes), or empties it when null.
  void setWeightMapName(const char* name);
  bool fixLength() const { return fixLengthFlg_ != 0; }
  void setFixLength(bool on) { fixLengthFlg_ = on ? 1 : 0; }
  int transformQuality() const { return transformQuality_; }
  int displayQuality() const { return displayQuality_; }
  // Both are stored within [1, kMaxQuality] except that a display quality
  // below 1 is kept: it hides the curve.
  void setTransformQuality(int quality) { transformQuality_ = boundedQuality(quality); }
  void setDisplayQuality(int quality) { displayQuality_ = quality < 1 ? quality : boundedQuality(quality); }
  int spType() const { return spType_; }
  ParameterRecord& fixLengthPos() { return fixLengthPos_; }
  ParameterRecord& fixLengthSize() { return fixLengthSize_; }
  HostServices& services() { return services_; }

  // The link that most recently resolved this object (not owned).
  void setLink(SplineLink* link);
  SplineLink* link() const { return link_; }

  // Every SplineLink whose spline is this object. At destruction each is
  // detached, so no link ever keeps a pointer to a destroyed object.
  // Adding twice registers once; removing an unregistered link does nothing.
  void addLinkReference(SplineLink* link);
  void removeLinkReference(SplineLink* link);
  const std::vector<SplineLink*>& linkReferences() const { return linkReferences_; }

  // Freezes the current chain at a time as the rest chain (with arc tables
  // of the transform quality) and makes every following link bind its points again.
  void setRestPosition(LWTime time);

  // Appends an anchor for an existing item at the end of the current chain
  // (no host commands; its geometry is read at the next newTime). The index
  // of the new anchor.
  int appendAnchor(LWItemID anchorItem);

  // Pending work of the next newTime.
  bool recolourPending() const { return recolourPending_; }
  bool listRefreshPending() const { return listRefreshPending_; }

  // The option panel; null until one is attached. Every panel step goes through it.
  CurvePanel* panel() const { return panel_.get(); }
  void attachPanel(std::unique_ptr<CurvePanel> panel);

 private:
  HostServices services_;
  std::unique_ptr<CurvePanel> panel_;
  int spType_ = 0;
  AnchorList current_;
  AnchorList rest_;
  int displayQuality_ = kDefaultQuality;
  int active_ = 1;
  std::string vmapName_;
  int fixLengthFlg_ = 0;
  ParameterRecord fixLengthPos_;
  ParameterRecord fixLengthSize_;
  int transformQuality_ = kDefaultQuality;
  SplineLink* link_ = nullptr;
  std::vector<SplineLink*> linkReferences_;
  bool recolourPending_ = true;
  bool listRefreshPending_ = false;
};
