/*
 * Copies the host's current time and frame into the record.
 */
#include "simhost/time_info_service.h"

#include "simhost/host.h"

namespace simhost {

void TimeInfoService::refresh(const Host& host) {
  record_.time = host.time();
  record_.frame = host.frame();
}

}  // namespace simhost
