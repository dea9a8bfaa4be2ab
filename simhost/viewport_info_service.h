#pragma once
// "LW Viewport Info" over the host's list of views.

#include "host/lw_viewport_info.h"

namespace simhost {

class ViewportInfoService {
 public:
  ViewportInfoService();
  const LWViewportInfo* record() const { return &record_; }

 private:
  LWViewportInfo record_{};
};

}  // namespace simhost
