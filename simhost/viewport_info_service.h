#pragma once
// "LW Viewport Info" over the host's list of views.

#include "lwsdk/lw_viewport_info.h"

namespace simhost {

class Host;

class ViewportInfoService {
 public:
  ViewportInfoService();
  const LWViewportInfo* record() const { return &record_; }
  // Copies the number of views into the record's data field (before each lookup).
  void refresh(const Host& host);

 private:
  LWViewportInfo record_{};
};

}  // namespace simhost
