// Read before any GoogleTest header in the MinGW-w64 build (win32 thread
// model): GCC 12's libstdc++ has no std::mutex in that model, which
// GoogleTest's Notification uses; this one needs none. Only GoogleTest's own
// thread helpers use it, never our tests.
#pragma once

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified_.store(true); }
  void WaitForNotification() {
    while (!notified_.load()) {
    }
  }

 private:
  std::atomic<bool> notified_{false};
};

}  // namespace internal
}  // namespace testing
