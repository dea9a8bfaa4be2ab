#include "simhost/instance_update_service.h"

#include "simhost/host.h"

namespace simhost {

namespace {
void notifyUpdate(const char* handlerClass, LWInstance instance) {
  if (Host* h = Host::current()) h->updates().notify(handlerClass ? handlerClass : "", instance);
}
}  // namespace

InstanceUpdateService::InstanceUpdateService() { record_.notify = notifyUpdate; }

void InstanceUpdateService::notify(const std::string& handlerClass, LWInstance instance) {
  notices_.emplace_back(handlerClass, instance);
  marked_.insert(instance);
}

}  // namespace simhost
