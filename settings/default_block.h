#pragma once
// The settings of an instance that keeps nothing of its own: the item it is
// applied to and the panel state, then the terminator.

#include "lwsdk/lw_types.h"
#include "settings/panel_state.h"

struct DefaultBlock {
  LWItemID item = nullptr;
  PanelState panel;
};

// "itemID", the "Panel" block when panelOpen, then "End All".
void writeDefaultBlock(SettingsWriter& writer, LWItemID item, bool panelOpen, int panelX, int panelY);

// Reads to the terminator; item starts as the given one and changes only when
// an "itemID" line is read.
DefaultBlock readDefaultBlock(SettingsReader& reader, LWItemID item);
