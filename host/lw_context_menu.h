#pragma once
// "ContextMenuServices": pop-up menus shown at the pointer over a panel, with
// their entries supplied by count and name callbacks each time they are shown.

#include "host/lw_panel.h"

inline constexpr const char* LWCONTEXTMENU_GLOBAL = "ContextMenuServices";

struct LWContextMenuOpaque;
using LWContextMenuID = LWContextMenuOpaque*;

// What a menu is made from: kind 18 (a list), its width, and the callbacks
// that are given the user data of cmenuCreate.
struct LWPanPopupDesc {
  int type;
  int width;
  LWPanCountFunc countFn;
  LWPanNameFunc nameFn;
};

struct LWContextMenuFuncs {
  LWContextMenuID (*cmenuCreate)(LWPanPopupDesc* desc, void* userData);  // null on failure; never null
  // Shows the menu over the panel with the initial entry highlighted; the
  // chosen entry, or a negative number when the user cancelled. Never null.
  int (*cmenuDeploy)(LWContextMenuID menu, LWPanelID panel, int initialEntry);
  void (*cmenuDestroy)(LWContextMenuID menu);  // never null
};

static_assert(sizeof(LWPanPopupDesc) == lwAbi(16, 24));
static_assert(offsetof(LWPanPopupDesc, width) == lwAbi(4, 4));
static_assert(offsetof(LWPanPopupDesc, countFn) == lwAbi(8, 8));
static_assert(offsetof(LWPanPopupDesc, nameFn) == lwAbi(12, 16));
static_assert(sizeof(LWContextMenuFuncs) == lwAbi(12, 24));
static_assert(offsetof(LWContextMenuFuncs, cmenuDeploy) == lwAbi(4, 8));
static_assert(offsetof(LWContextMenuFuncs, cmenuDestroy) == lwAbi(8, 16));
