#pragma once
// A feature is applied at most once per item.

#include "lwsdk/lw_types.h"

// True when "LW Item Info 3" lists a server of handlerClass named serverName
// (byte for byte) on item. False when the service is missing.
bool isServerApplied(GlobalFunc global, LWItemID item, const char* handlerClass, const char* serverName);
