#pragma once
// "ContextMenuServices": pop-up menus shown at the pointer over a panel, with
// their entries supplied by count and name callbacks each time they are shown.

#include "lwsdk/lw_panel.h"

inline constexpr const char* LWCONTEXTMENU_GLOBAL = "ContextMenuServices";

struct LWContextMenuOpaque;
using LWContextMenuID = LWContextMenuOpaque*;

// A menu is made from the popup variant of the control descriptor
// (LWPanPopupDesc in lwsdk/lw_panel.h): kind 18 (a list), its width, and the
// callbacks that are given the user data of cmenuCreate.
struct ContextMenuFuncs {
  LWContextMenuID (*cmenuCreate)(LWPanPopupDesc* desc, void* userData);  // null on failure; never null
  // Shows the menu over the panel with the initial entry highlighted; the
  // chosen entry, or a negative number when the user cancelled. Never null.
  int (*cmenuDeploy)(LWContextMenuID menu, LWPanelID panel, int initialEntry);
  void (*cmenuDestroy)(LWContextMenuID menu);  // never null
};

static_assert(sizeof(ContextMenuFuncs) == lwAbi(12, 24));
static_assert(offsetof(ContextMenuFuncs, cmenuDeploy) == lwAbi(4, 8));
static_assert(offsetof(ContextMenuFuncs, cmenuDestroy) == lwAbi(8, 16));
