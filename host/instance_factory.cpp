/*
 * Builds each feature's instance, attaches its panel, and hands ownership to the caller through
 * the base pointer.
 */
#include "host/instance_factory.h"

#include <memory>

#include "curveobject/curve_object.h"
#include "curveobject/spline_panel.h"
#include "deformer/deformer_option_panel.h"
#include "deformer/spline_deformer.h"

template <>
CustomObjectBase* newInstance<CustomObjectServer>(GlobalFunc global, LWItemID item) {
  // Owned until the panel is attached: a failed allocation leaks nothing.
  auto curve = std::make_unique<CurveObject>(global, item);
  curve->attachPanel(makeSplinePanel(*curve));
  return curve.release();
}

template <>
DisplacementBase* newInstance<DisplacementServer>(GlobalFunc global, LWItemID item) {
  auto deformer = std::make_unique<SplineDeformer>(global, item);
  // The panel is built on the live deformer and handed to it before release, so a throw here frees
  // both.
  deformer->attachPanel(std::make_unique<DeformerOptionPanel>(*deformer));
  return deformer.release();
}
