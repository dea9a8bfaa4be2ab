#pragma once
// SplineLink: one linked spline object of a deformer, with the point cache,
// weight map and cursor that carry the deformer's mesh along that spline.
//
// Lifetime: the link holds its spline object only through setSpline, which
// registers the link with the object (and unregisters it from the previous
// one). A spline object detaches every registered link when it is destroyed,
// so a link never holds a pointer to a destroyed object, whatever the order in
// which deformers and spline objects go.

#include <cstddef>

#include "curveobject/link_observer.h"
#include "deform/deform_link.h"
#include "deform/deform_point.h"
#include "host/liveness.h"
#include "lwsdk/lw_object_info.h"
#include "lwsdk/lw_types.h"

class CurveObject;
class SplineDeformer;
struct HostServices;

class SplineLink final : public LinkObserver {
 public:
  static constexpr std::size_t kNameSize = 32;  // the stored item name holds at most 31 bytes

  // An unresolved link for item; name null reads as empty.
  SplineLink(SplineDeformer& owner, LWItemID item, const char* name);
  // Destroys the link (destroy()).
  ~SplineLink() override;
  SplineLink(const SplineLink&) = delete;
  SplineLink& operator=(const SplineLink&) = delete;

  // Finds the spline object registered for the item and becomes its link;
  // none found (or item 0) leaves the link unresolved.
  void resolve();
  // Called by a spline object being destroyed: forgets it without calling
  // back into it, the item becomes 0, and the owner's list is redrawn.
  void detach() override;
  // Lets go of the spline object (clearing its back reference when that is
  // this link) and frees the point cache.
  void destroy();
  // Opens the spline object's option panel; nothing when unresolved.
  void openPropertyPanel();

  // Every binding is made again at its point's next evaluation.
  void dropBindings() override;
  // "Set Rest Position": the spline object freezes its current chain at time as
  // its rest chain, and this link binds its points again. False, with nothing
  // done, when unresolved.
  bool setRestPosition(LWTime time) override;

  // What the spline object's panel asks of the deformer (spline_link_observer.cpp).
  int linkedPointCount() const override;
  void notifyOwner() override;
  void redrawOwnerList() override;

  // Per point: the binding at place (the point's place in the mesh's point
  // scan) is made when needed, the point weighed in weightMap (a handle of the
  // mesh information this evaluation was given; null: no weight map) and this
  // link's move added to access.current. Nothing when unresolved or when place
  // is beyond the last binding.
  void evaluatePoint(PointAccess& access, const Vector3& start, std::size_t place, void* weightMap) {
    core_.nextPoint = place;
    core_.weightMap = weightMap;
    evaluatePointForLink(core_, access, start);
  }

  // A time step that was not prepared (no mesh): places evaluated for an
  // earlier one are not used, every point is carried on its own.
  void skipPreparation();
  // Places evaluated once per time step (on), or every point on its own (off);
  // the results are the same.
  void setSharedPlaces(bool on);

  LWItemID item() const { return item_; }
  void setItem(LWItemID item) { item_ = item; }
  CurveObject* spline() const { return spline_; }
  SplineDeformer& owner() const { return *owner_; }
  // Expires when the link is destroyed (with its deformer, or by Delete).
  const Liveness& liveness() const override { return liveness_; }
  const char* name() const { return name_; }
  // Stores a copy cut to kNameSize - 1 bytes (never inside a double-byte character).
  void setName(const char* name);

  // Whether the spline object named a weight map at the last preparation.
  bool weighted() const { return weighted_; }

  // The binding state, for the owner's preparation and for inspection.
  const DeformLink& deformLink() const { return core_; }
  std::size_t pointCount() const { return core_.pointCache.size(); }
  std::size_t nextPoint() const { return core_.nextPoint; }
  std::size_t bindCount() const { return core_.bindCount; }

 private:
  // Whether the object being left hears of it. A dying object must not be
  // called back while it walks its registry.
  enum class Leave { Release, Silent };
  // The one place the spline pointer changes.
  void setSpline(CurveObject* spline, Leave leave);

  friend void prepareLink(SplineLink& link, LWTime time, LWMeshInfo* mesh);

  LWItemID item_;
  SplineDeformer* owner_;
  CurveObject* spline_ = nullptr;
  HostServices* services_;
  char name_[kNameSize] = {};
  LinkedSpline linked_;  // what deformation reads of the spline object; refreshed at each preparation
  bool weighted_ = false;  // a weight map was named at the last preparation
  DeformLink core_;      // point cache, weight map, cursor
  Liveness liveness_;
};
