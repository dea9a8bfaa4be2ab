/*
 * Keeps the single module-wide anchor cursor in a file-local pointer behind three accessors.
 */
#include "curveobject/anchor_list_cursor.h"

namespace {

// Starts null, the same value the reset gives it.
Anchor* cursor = nullptr;

}  // namespace

Anchor* anchorListCursor() { return cursor; }

void setAnchorListCursor(Anchor* anchor) { cursor = anchor; }

void resetAnchorListCursor() { cursor = nullptr; }
