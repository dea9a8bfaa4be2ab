#pragma once
// "Instance Update": records each notice and marks the instance for
// re-evaluation at the next frame pass.

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lwsdk/lw_instance_update.h"

namespace simhost {

class InstanceUpdateService {
 public:
  // The global lookup hands out the update function itself.
  const void* record() const { return reinterpret_cast<const void*>(&InstanceUpdateService::update); }
  void notify(const std::string& handlerClass, LWInstance instance);
  const std::vector<std::pair<std::string, LWInstance>>& notices() const { return notices_; }
  bool isMarked(LWInstance instance) const { return marked_.count(instance) > 0; }
  void clearMarks() { marked_.clear(); }
  void clearNotices() { notices_.clear(); }
  // Keeps only the newest `limit` notices (0: all); the host's record limit.
  void limitNotices(std::size_t limit);

 private:
  static LWInstUpdate update;
  std::vector<std::pair<std::string, LWInstance>> notices_;
  std::size_t noticeLimit_ = 0;
  std::set<LWInstance> marked_;
};

}  // namespace simhost
