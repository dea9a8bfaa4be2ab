#pragma once
// "LW Interface Info 3": the host's selection.

#include "host/lw_interface_info.h"

namespace simhost {

class InterfaceInfoService {
 public:
  InterfaceInfoService();
  const LWInterfaceInfo* record() const { return &record_; }

 private:
  LWInterfaceInfo record_{};
};

}  // namespace simhost
