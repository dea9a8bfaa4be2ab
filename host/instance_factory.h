#pragma once
// Constructs the instance class of each feature for create. This is where the
// spline object and the deformer classes are plugged in; until they exist the
// instances are the bases themselves.

#include "host/instance_base.h"

template <class Server>
InstanceBase<Server>* newInstance(GlobalFunc global, LWItemID item);

template <>
CustomObjectBase* newInstance<CustomObjectServer>(GlobalFunc global, LWItemID item);
template <>
DisplacementBase* newInstance<DisplacementServer>(GlobalFunc global, LWItemID item);
