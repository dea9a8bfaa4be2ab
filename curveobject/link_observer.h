#pragma once
// LinkObserver: a link that follows a spline object, as the object sees it.
// The spline object declares this and the deformer's link implements it, so
// the object (and its panel) reaches the deformer only through these calls
// and never depends on the deformer's code.

#include "host/liveness.h"
#include "lwsdk/lw_types.h"

class LinkObserver {
 public:
  virtual ~LinkObserver() = default;

  // What the spline object tells the link.

  // The spline object is going away: the link forgets it without calling
  // back into it.
  virtual void detach() = 0;
  // The rest chain changed: the link binds its points again.
  virtual void dropBindings() = 0;

  // What the spline object's panel asks of the deformer behind the link.

  // Points of the object the link's deformer deforms; 0 when the host cannot say.
  virtual int linkedPointCount() const = 0;
  // The deformer hears that its result changed (its update notice).
  virtual void notifyOwner() = 0;
  // The deformer's list of spline objects is drawn again.
  virtual void redrawOwnerList() = 0;
  // "Set Rest Position" through the link: the spline object freezes its
  // current chain at the time and the link binds its points again. False,
  // with nothing done, when the link names no spline object.
  virtual bool setRestPosition(LWTime time) = 0;
  // Expires when the link ends (its deformer destroyed, or the link
  // deleted): what the panel holds across a question about the link.
  virtual const Liveness& liveness() const = 0;
};
