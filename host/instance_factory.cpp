#include "host/instance_factory.h"

#include "curveobject/curve_object.h"
#include "deformer/spline_deformer.h"

template <>
CustomObjectBase* newInstance<CustomObjectServer>(GlobalFunc global, LWItemID item) {
  return new CurveObject(global, item);
}

template <>
DisplacementBase* newInstance<DisplacementServer>(GlobalFunc global, LWItemID item) {
  return new SplineDeformer(global, item);
}
