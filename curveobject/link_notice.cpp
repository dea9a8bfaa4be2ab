#include "curveobject/link_notice.h"

#include "deformer/spline_link.h"

void detachLink(SplineLink& link) { link.detach(); }

void dropLinkBindings(SplineLink& link) { link.dropBindings(); }
