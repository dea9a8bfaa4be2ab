#pragma once
// The item a command has just added: hosts append new items at the end of
// their type, so the last item of the type before and after the command tell
// whether one was added and which.

#include "host/lw_item_info.h"

// The last item of a type in the host's order; 0 when there is none or no item service.
inline LWItemID lastItemOfType(const LWItemInfo* itemInfo, int type) {
  if (itemInfo == nullptr) {
    return nullptr;
  }
  LWItemID last = nullptr;
  for (LWItemID item = itemInfo->first(type, nullptr); item != nullptr; item = itemInfo->next(item)) {
    last = item;
  }
  return last;
}
