#pragma once
// The anchor the spline panels' lists are painting: one for the whole module,
// set at a list's first-row event and advanced at each next-row event. It is
// valid only during one paint, so it is reset at every row count and first
// row and whenever anchors leave a chain; a cell asked for without one shows
// nothing rather than reading a freed anchor.

struct Anchor;

Anchor* anchorListCursor();
void setAnchorListCursor(Anchor* anchor);
void resetAnchorListCursor();
