#pragma once
// "LW Item Info 3" over the host's scene.

#include "lwsdk/lw_item_info.h"

namespace simhost {

class ItemInfoService {
 public:
  ItemInfoService();
  const LWItemInfo* record() const { return &record_; }

 private:
  LWItemInfo record_{};
};

}  // namespace simhost
