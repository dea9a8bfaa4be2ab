/*
 * Picks how many threads a binding pass uses and runs one job across them. bindingThreadCount
 * starts from the processor count, lets a positive whole number in FLEXMORPH_BINDING_THREADS
 * replace it, and clamps the result to 1 through kMostThreads. runOnThreads starts job(1) to
 * job(count - 1) first, runs job(0) on the caller, then waits for every thread it started, so all
 * the work is done when it returns.
 */
#include "deform/worker_threads.h"

#include <cstdlib>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <thread>
#endif

namespace {

// More threads than this gain nothing a binding pass could measure.
constexpr int kMostThreads = 64;

int processorCount() {
#ifdef _WIN32
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return static_cast<int>(info.dwNumberOfProcessors);
#else
  return static_cast<int>(std::thread::hardware_concurrency());
#endif
}

#ifdef _WIN32
struct Started {
  const std::function<void(int)>* job;
  int index;
};

DWORD WINAPI threadMain(LPVOID data) {
  const auto* started = static_cast<const Started*>(data);
  (*started->job)(started->index);
  return 0;
}
#endif

}  // namespace

int bindingThreadCount() {
  int count = processorCount();
  if (const char* forced = std::getenv("FLEXMORPH_BINDING_THREADS"); forced != nullptr && forced[0] != '\0') {
    char* end = nullptr;
    const long value = std::strtol(forced, &end, 10);
    // Only text that parses wholly as a number of at least 1 counts: "8" gives 8, "200" gives 64,
    // while "8x", "0" or "-2" leave the processor count.
    if (end != forced && *end == '\0' && value >= 1) {
      count = value < kMostThreads ? static_cast<int>(value) : kMostThreads;
    }
  }
  // hardware_concurrency may report 0, which becomes 1 here.
  return count < 1 ? 1 : (count > kMostThreads ? kMostThreads : count);
}

void runOnThreads(int count, const std::function<void(int)>& job) {
  if (count > kMostThreads) {
    count = kMostThreads;
  }
#ifdef _WIN32
  std::vector<Started> started;
  std::vector<HANDLE> handles;
  if (count > 1) {
    // Reserving up front keeps push_back from moving the records, so the pointer each thread got
    // from started.back() stays valid until it is joined.
    started.reserve(static_cast<std::size_t>(count));
    handles.reserve(static_cast<std::size_t>(count));
  }
  for (int i = 1; i < count; ++i) {
    started.push_back({&job, i});
    HANDLE h = CreateThread(nullptr, 0, threadMain, &started.back(), 0, nullptr);
    // A thread that fails to start is skipped, and the threads that do run share out its work.
    if (h != nullptr) {
      handles.push_back(h);
    }
  }
  job(0);
  for (HANDLE h : handles) {
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
  }
#else
  std::vector<std::thread> threads;
  for (int i = 1; i < count; ++i) {
    try {
      threads.emplace_back(job, i);
    } catch (...) {
      break;  // the threads already running share the rest
    }
  }
  job(0);
  for (std::thread& t : threads) {
    t.join();
  }
#endif
}
