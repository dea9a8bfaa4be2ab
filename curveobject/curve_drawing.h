#pragma once
// Drawing helpers of the spline object: straight lines through the host's
// custom-object access record.

#include "geometry/vector3.h"
#include "lwsdk/lw_custom_obj.h"

// A circle of radius r around m in the plane perpendicular to coordinate
// axis k (0, 1, 2), drawn as 2n straight lines starting at v = m.v + r.
void drawCircle(const LWCustomObjAccess& access, const Vector3& m, double r, int k, int n, int csys);

void drawLine(const LWCustomObjAccess& access, const Vector3& a, const Vector3& b, int csys);
