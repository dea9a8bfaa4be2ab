#pragma once
// The declarative panel the instance base can make when a server asks for
// one: empty, bound to the instance.

#include "lwsdk/lw_types.h"

inline constexpr const char* LWXPANEL_GLOBAL = "LWXPanel";

// Null when "LWXPanel" is missing or refuses to create the panel.
void* createEmptyXPanel(GlobalFunc global, void* instance, void* first, void* second);
