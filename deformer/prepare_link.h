#pragma once
// Getting a link ready for the points of one time step.

#include "deformer/spline_link.h"
#include "lwsdk/lw_object_info.h"

// Rebuilds the spline object's current chain at time with arc tables of its
// transform quality, reads what deformation needs of its settings and of the
// deformed object, and (with a mesh) sizes the point cache to the mesh's point
// count. The cursor goes back to the first binding, and every place the bound points use
// is evaluated on the new chain. Nothing for an unresolved link.
void prepareLink(SplineLink& link, LWTime time, LWMeshInfo* mesh);
