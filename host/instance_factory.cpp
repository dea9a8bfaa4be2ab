#include "host/instance_factory.h"

#include "deformer/spline_deformer.h"

template <>
CustomObjectBase* newInstance<CustomObjectServer>(GlobalFunc global, LWItemID item) {
  return new CustomObjectBase(global, item);
}

template <>
DisplacementBase* newInstance<DisplacementServer>(GlobalFunc global, LWItemID item) {
  return new SplineDeformer(global, item);
}
