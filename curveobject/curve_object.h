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
#include "lwsdk/lw_types.h"
#include "host/parameter_record.h"

class CurvePanel;
class LinkObserver;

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
  void setLink(LinkObserver* link);
  LinkObserver* link() const { return link_; }

  // Every link whose spline is this object. At destruction each is
  // detached, so no link ever keeps a pointer to a destroyed object.
  // Adding twice registers once; removing an unregistered link does nothing.
  void addLinkReference(LinkObserver* link);
  void removeLinkReference(LinkObserver* link);
  const std::vector<LinkObserver*>& linkReferences() const { return linkReferences_; }

  // Freezes the current chain at a time as the rest chain (with arc tables
  // of the transform quality) and makes every following link bind its points again.
  void setRestPosition(LWTime time);

  // Appends an anchor for an existing item at the end of the current chain
  // (no host commands; its geometry is read at the next newTime). The index
  // of the new anchor.
  int appendAnchor(LWItemID anchorItem);

  // Anchor items. Rows are those of the panel's anchor list (row i shows the
  // i-th anchor); without a panel no row is selected. Every scene change goes
  // through host commands; the current time is the one of the last newTime.

  // A new anchor after the anchor at index (at the end when there is none
  // there): an existing item, or a new null named name (null: "AnchorPoint")
  // parented to this object's item, with add child under that anchor's item,
  // placed distance further along z and keyed. The new anchor's index, or -1
  // when no item came of it.
  int addAnchor(int index, const char* name, double distance, int addChild, LWItemID existing);
  // The Add dialog, then addAnchor with what it holds; -1 when cancelled or
  // when this object ended while the dialog was open (then nothing of it is touched).
  int addAnchorDialog(int index);
  // Removes the anchor and deletes its item from the scene.
  void deleteAnchor(int index);
  void deleteSelectedAnchors();
  // Exchange with the neighbour above or below; nothing at the ends.
  void moveAnchorUp(int index);
  void moveAnchorDown(int index);
  // The items of the selected rows become the host's selection.
  void selectAnchorItems();
  // "Normalize": each selected anchor's forward axis and z scale follow its
  // neighbours. Both ask first whether to key; false when this object ended
  // during the question (nothing done, and the caller must not touch it).
  bool alignSelectedAnchors();
  // "Rest Position": the selected anchors go back to their rest place.
  bool resetSelectedToRest();

  // Where the panel's controls keep their values in step.
  struct BoundFields {
    int* displayQuality;
    int* active;
    int* fixLengthFlg;
    int* transformQuality;
  };
  BoundFields boundFields() {
    return {&displayQuality_, &active_, &fixLengthFlg_, &transformQuality_};
  }

  // Pending work of the next newTime.
  bool recolourPending() const { return recolourPending_; }
  bool listRefreshPending() const { return listRefreshPending_; }

  // The option panel; null until one is attached. Every panel step goes through it.
  CurvePanel* panel() const { return panel_.get(); }
  void attachPanel(std::unique_ptr<CurvePanel> panel);

 private:
  bool rowSelected(int row) const;
  // Unlinks the anchor, then deletes its item unless that is this object's own.
  void removeAnchorAndItem(Anchor& anchor);
  // The OK/Cancel question before keys are made.
  ModalAnswer askCreateKeys();
  // Points the item's forward axis along d (in its parent's axes) with the
  // length of d as z scale; bank and x, y scales as given.
  void alignItem(LWItemID item, const Vector3& d, double bank, double scaleX, double scaleY);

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
  LinkObserver* link_ = nullptr;
  std::vector<LinkObserver*> linkReferences_;
  bool recolourPending_ = true;
  bool listRefreshPending_ = false;
};
