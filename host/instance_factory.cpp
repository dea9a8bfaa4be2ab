#include "host/instance_factory.h"

#include "curveobject/curve_object.h"
#include "curveobject/spline_panel.h"
#include "deformer/spline_deformer.h"

template <>
CustomObjectBase* newInstance<CustomObjectServer>(GlobalFunc global, LWItemID item) {
  auto* curve = new CurveObject(global, item);
  curve->attachPanel(makeSplinePanel(*curve));
  return curve;
}

template <>
DisplacementBase* newInstance<DisplacementServer>(GlobalFunc global, LWItemID item) {
  return new SplineDeformer(global, item);
}
