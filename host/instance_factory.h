#pragma once
// Constructs the instance class of each feature for create: the spline object
// and the deformer, each with its panel attached. The host boundary sees only
// the bases.

#include "host/instance_base.h"

template <class Server>
InstanceBase<Server>* newInstance(GlobalFunc global, LWItemID item);

template <>
CustomObjectBase* newInstance<CustomObjectServer>(GlobalFunc global, LWItemID item);
template <>
DisplacementBase* newInstance<DisplacementServer>(GlobalFunc global, LWItemID item);
