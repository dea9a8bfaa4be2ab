#include "host/instance_factory.h"

template <>
CustomObjectBase* newInstance<CustomObjectServer>(GlobalFunc global, LWItemID item) {
  return new CustomObjectBase(global, item);
}

template <>
DisplacementBase* newInstance<DisplacementServer>(GlobalFunc global, LWItemID item) {
  return new DisplacementBase(global, item);
}
