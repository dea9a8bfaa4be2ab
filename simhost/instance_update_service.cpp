/*
 * Turns a module's update call into a notice on the current host, kept within the record limit,
 * with the instance marked.
 */
#include "simhost/instance_update_service.h"

#include "simhost/bounded_record.h"
#include "simhost/host.h"

namespace simhost {

void InstanceUpdateService::update(const char* handlerClass, LWInstance instance) {
  // With no current host the call is dropped; a null class is recorded as an empty name.
  if (Host* h = Host::current()) h->updates().notify(handlerClass ? handlerClass : "", instance);
}

void InstanceUpdateService::notify(const std::string& handlerClass, LWInstance instance) {
  appendRecord(notices_, {handlerClass, instance}, noticeLimit_);
  marked_.insert(instance);
}

void InstanceUpdateService::limitNotices(std::size_t limit) {
  noticeLimit_ = limit;
  if (limit != 0) keepNewest(notices_, limit);
}

}  // namespace simhost
