#pragma once
// "LW Time Info": the current time and frame.

#include "host/lw_time_info.h"

namespace simhost {

class TimeInfoService {
 public:
  TimeInfoService();
  const LWTimeInfo* record() const { return &record_; }

 private:
  LWTimeInfo record_{};
};

}  // namespace simhost
