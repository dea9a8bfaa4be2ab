#pragma once
// "LW Time Info": the current time and frame. A data record, filled with the
// host's values each time the global is looked up.

#include "lwsdk/lw_time_info.h"

namespace simhost {

class Host;

class TimeInfoService {
 public:
  const LWTimeInfo* record() const { return &record_; }
  // Copies the host's time into the record (before each lookup).
  void refresh(const Host& host);

 private:
  LWTimeInfo record_{};
};

}  // namespace simhost
