#pragma once
// A minimal stand-in for the host's item-info record: a few items with a
// parent, a rotation, a scaling and a world position, constant over time.

#include <map>

#include "lwsdk/lw_item_info.h"

struct FakeItem {
  LWItemID parent = nullptr;
  double rotation[3] = {0.0, 0.0, 0.0};  // heading, pitch, bank
  double scaling[3] = {1.0, 1.0, 1.0};
  double worldPosition[3] = {0.0, 0.0, 0.0};
};

class FakeItemInfo {
 public:
  FakeItemInfo() {
    current_ = this;
    record_.parent = &FakeItemInfo::parentOf;
    record_.param = &FakeItemInfo::param;
  }
  ~FakeItemInfo() { current_ = nullptr; }
  FakeItemInfo(const FakeItemInfo&) = delete;
  FakeItemInfo& operator=(const FakeItemInfo&) = delete;

  // Items are numbered from 1 so that no item is the null identifier.
  LWItemID add(const FakeItem& item) {
    const LWItemID id = itemIdFromValue(static_cast<std::uint32_t>(items_.size() + 1));
    items_[id] = item;
    return id;
  }
  FakeItem& item(LWItemID id) { return items_.at(id); }
  const LWItemInfo* record() const { return &record_; }

 private:
  static LWItemID parentOf(LWItemID id) { return current_->items_.at(id).parent; }
  static void param(LWItemID id, int code, LWTime, LWDVector out) {
    const FakeItem& it = current_->items_.at(id);
    const double* source = code == LWIP_ROTATION ? it.rotation
                           : code == LWIP_SCALING ? it.scaling
                           : code == LWIP_W_POSITION ? it.worldPosition
                                                     : nullptr;
    for (int i = 0; i < 3; ++i) {
      out[i] = source != nullptr ? source[i] : 0.0;
    }
  }

  static inline FakeItemInfo* current_ = nullptr;
  std::map<LWItemID, FakeItem> items_;
  LWItemInfo record_{};
};
