/*
 * Holds SplineLink's side of its tie to a spline object. setSpline is the only place the pointer
 * changes, and it keeps the object's registry and back reference in step with it. resolve looks
 * the object up by item, detach is the silent path for a dying object, and destroy also frees the
 * point cache.
 */
#include "deformer/spline_link.h"

#include "curveobject/curve_object.h"
#include "deform/deform_point.h"
#include "deformer/spline_deformer.h"
#include "host/instance_directory.h"
#include "settings/safe_text.h"

SplineLink::SplineLink(SplineDeformer& owner, LWItemID item, const char* name)
    : item_(item), owner_(&owner), services_(&owner.services()) {
  setName(name);
}

SplineLink::~SplineLink() { destroy(); }

void SplineLink::setSpline(CurveObject* spline, Leave leave) {
  CurveObject* const previous = spline_;
  if (previous == spline) {
    return;
  }
  // Only the object's back reference to this link is cleared; an object that records another link
  // keeps it.
  if (previous != nullptr && leave == Leave::Release) {
    previous->removeLinkReference(this);
    if (previous->link() == this) {
      previous->setLink(nullptr);
    }
  }
  spline_ = spline;
  if (spline == nullptr) {
    // Nothing of the old object may stay reachable from the deformation core.
    linked_ = LinkedSpline{};
    core_.spline = nullptr;
    return;
  }
  spline->addLinkReference(this);
  linked_ = LinkedSpline{};
  linked_.restChain = &spline->restChain();
  linked_.currentChain = &spline->currentChain();
  linked_.transformQuality = spline->transformQuality();
  linked_.fixLength = spline->fixLength();
  core_.spline = &linked_;
  // Bindings made against another object's rest chain mean nothing here.
  if (previous != nullptr) {
    ::dropBindings(core_);
  }
}

void SplineLink::resolve() {
  CurveObject* found = nullptr;
  if (item_ != nullptr) {
    found = InstanceDirectory::lookup(services_->globalFunction, item_);
  }
  // When nothing is found, any previous object is released and the link stays unresolved.
  setSpline(found, Leave::Release);
  if (found != nullptr) {
    found->setLink(this);
  }
}

void SplineLink::detach() {
  setSpline(nullptr, Leave::Silent);
  // With item 0, useItems and changeID pass this link over.
  item_ = nullptr;
  owner_->redrawLinkList();
}

void SplineLink::destroy() {
  setSpline(nullptr, Leave::Release);
  core_.pointCache.clear();
  core_.pointCache.shrink_to_fit();
  core_.places.reset(0);
  core_.nextPoint = 0;
  core_.weightMap = nullptr;
}

void SplineLink::openPropertyPanel() {
  if (spline_ != nullptr) {
    spline_->options();
  }
}

void SplineLink::dropBindings() { ::dropBindings(core_); }

void SplineLink::skipPreparation() { core_.places.invalidate(); }

void SplineLink::setSharedPlaces(bool on) { ::setSharedPlaces(core_, on); }

void SplineLink::setName(const char* name) { copyBounded(name_, kNameSize, name); }
