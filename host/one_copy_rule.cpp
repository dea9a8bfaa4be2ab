/*
 * Decides whether a feature is already on an item by asking the item info service for that item's
 * servers of one class, one index at a time, and comparing each name with the feature's server
 * name.
 */
#include "host/one_copy_rule.h"

#include <cstring>

#include "host/host_globals.h"
#include "lwsdk/lw_item_info.h"

bool isServerApplied(GlobalFunc global, LWItemID item, const char* handlerClass, const char* serverName) {
  if (global == nullptr) {
    return false;
  }
  const auto* itemInfo = static_cast<const LWItemInfo*>(lookUpGlobal(global, LWITEMINFO_GLOBAL));
  if (itemInfo == nullptr || itemInfo->server == nullptr) {
    return false;
  }
  // Indices start at 1. The loop has no bound of its own and ends only on a matching name or on
  // the null name that ends the list.
  for (int index = 1;; ++index) {
    const char* name = itemInfo->server(item, handlerClass, index);
    if (name == nullptr) {
      return false;
    }
    if (std::strcmp(name, serverName) == 0) {
      return true;
    }
  }
}
