#pragma once
// Reading the host's changeID list: (old, new) identifier pairs ended by a
// zero old identifier.

#include "lwsdk/lw_types.h"

// The new identifier of id, from the first pair that renumbers it (new 0: the
// item was deleted); false when none does. The host also sends a pair with
// old == new when an item's data changed: that is a notice of an edit, not a
// renumbering, and is passed over.
inline bool renumbered(const LWItemID* pairs, LWItemID id, LWItemID& to) {
  for (const LWItemID* pair = pairs; pair[0] != nullptr; pair += 2) {
    if (pair[0] == id && pair[1] != id) {
      to = pair[1];
      return true;
    }
  }
  return false;
}
