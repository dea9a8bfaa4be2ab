#pragma once
// What the deformer's panel does to its links through the scene: Add makes
// a spline object (or takes one that exists) and links it, Delete unlinks one
// and deletes its item, Clone duplicates a linked spline object with its
// settings and its hierarchy of anchor items and links every copy.

#include "lwsdk/lw_types.h"

class CurveObject;
class SplineDeformer;
class SplineLink;
struct HostServices;

// Runs the add dialog and links the chosen or new spline object. The index of
// the last link afterwards, or -1 when the dialog was cancelled.
int addSpline(SplineDeformer& deformer);

// Asks first; false when the user declined. Unlinks the spline object at
// index and deletes its item from the scene (never the deformer's own object).
bool deleteSpline(SplineDeformer& deformer, int index);

// Runs the clone dialog and makes that many copies of the spline object at
// index, each linked. False when there is no resolved link there or the
// dialog was cancelled.
bool cloneSpline(SplineDeformer& deformer, int index);

// Applies the spline object server to item (which must be the host's current
// selection) and gives the new object its weight map name (null: none) and
// anchorCount anchors (kept within 0 to 1024), distance apart along z. False
// when no spline object is registered for the item afterwards.
bool createSplineObject(HostServices& services, LWItemID item, const char* weightMapName, int anchorCount,
                        double distance);

// The settings of the source link's spline object go to the copy's: both
// chains, qualities, "Active", weight map, "Fix Length" with its two
// animatable parameters (envelopes included), and a copy of every anchor item
// below the source's item, parented alike under the copy's item. Nothing
// unless both links have a spline object.
void copySplineSettings(HostServices& services, SplineLink& copy, const SplineLink& source);
