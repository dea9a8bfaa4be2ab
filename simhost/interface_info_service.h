#pragma once
// "LW Interface Info 3": the host's selection and time. A mixed record whose
// data fields are filled with the host's values each time the global is
// looked up.

#include "lwsdk/lw_interface_info.h"

namespace simhost {

class Host;

class InterfaceInfoService {
 public:
  InterfaceInfoService();
  const LWInterfaceInfo* record() const { return &record_; }
  // Copies the host's selection and time into the record (before each lookup).
  void refresh(Host& host);

 private:
  LWInterfaceInfo record_{};
};

}  // namespace simhost
