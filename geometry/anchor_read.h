#pragma once
// Reading anchors from their scene items. The host is reached only through the
// item-info record; with a null record the anchors are left as they are.

#include "geometry/anchor.h"
#include "lwsdk/lw_item_info.h"

// Fills pos, tanN, tanP, up, right, rotate, tangentScale, scaleU, scaleR from
// the anchor's item at a time. An anchor without an item sits at the origin
// with zero tangents and axes and unit scales.
void readAnchorFromItem(Anchor& anchor, LWTime time, const LWItemInfo* itemInfo);

// Reads every anchor first, then rebuilds the segments (each uses its successor).
void refreshChain(AnchorList& list, LWTime time, const LWItemInfo* itemInfo);
