#include "simhost/time_info_service.h"

#include "simhost/host.h"

namespace simhost {

namespace {
LWTime currentTime() { return Host::current() ? Host::current()->time() : 0.0; }
LWFrame currentFrame() { return Host::current() ? Host::current()->frame() : 0; }
}  // namespace

TimeInfoService::TimeInfoService() {
  record_.time = currentTime;
  record_.frame = currentFrame;
}

}  // namespace simhost
