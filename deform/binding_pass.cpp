#include "deform/binding_pass.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>

#include "deform/bind_point.h"
#include "deform/worker_threads.h"

namespace {

// Points handed to a thread at a time: small enough for the threads to end
// together and for the bar to move smoothly, large enough that the shared counter
// costs nothing.
constexpr std::size_t kChunk = 1024;

// Runs work(thread, first, last) over [0, count) in chunks taken in turn by
// `threads` threads; after each of its own chunks the calling thread hears how many
// points are done in all (progress(done)).
template <class Work, class Progress>
void shareOut(std::size_t count, int threads, const Work& work, const Progress& progress) {
  const std::size_t chunks = (count + kChunk - 1) / kChunk;
  const int used = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), chunks));
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  runOnThreads(used, [&](int thread) {
    for (std::size_t c = next.fetch_add(1); c < chunks; c = next.fetch_add(1)) {
      const std::size_t first = c * kChunk;
      const std::size_t last = std::min(count, first + kChunk);
      work(thread, first, last);
      const std::size_t finished = done.fetch_add(last - first) + (last - first);
      if (thread == 0) {
        progress(finished);
      }
    }
  });
  progress(count);
}

bool stale(const PointBinding& b, const Vector3& q) {
  return (b.flags & kBindingBound) == 0 || !(b.restPosition == q);
}

}  // namespace

std::size_t bindingPass(DeformLink& link, const std::vector<Vector3>& undeformed, int threads) {
  if (link.spline == nullptr || link.spline->restChain == nullptr) {
    return 0;
  }
  const LinkedSpline& spline = *link.spline;
  const AnchorList& rest = *spline.restChain;
  const std::size_t count = std::min(undeformed.size(), link.pointCache.size());
  // Which points to bind, in order: the bar steps once for each.
  std::vector<std::size_t> todo;
  for (std::size_t i = 0; i < count; ++i) {
    if (stale(link.pointCache[i], undeformed[i])) {
      todo.push_back(i);
    }
  }
  if (todo.empty()) {
    return 0;
  }
  // Lengths only for Fix Length; otherwise the pass keeps what they need.
  const bool withLengths = spline.fixLength;
  link.bindingCache.follow(rest, spline.transformQuality, withLengths);
  if (!withLengths) {
    link.restLengths.take(rest, spline.transformQuality);
    link.arcLengthsPending = true;
  }
  // Every thread keeps its own places; the prepared search is copied with them.
  std::vector<BindingCache> own(static_cast<std::size_t>(std::max(threads, 1)), link.bindingCache);
  const DeformLink& shared = link;
  std::vector<PointBinding>& bindings = link.pointCache;
  std::size_t stepped = 0;
  const bool stepsBar = rest.head != nullptr;
  shareOut(
      todo.size(), threads,
      [&](int thread, std::size_t first, std::size_t last) {
        BindingCache& cache = own[static_cast<std::size_t>(thread)];
        for (std::size_t k = first; k < last; ++k) {
          const std::size_t i = todo[k];
          bindPointCached(shared, cache, undeformed[i], bindings[i]);
        }
      },
      [&](std::size_t done) {
        for (; stepped < done && stepsBar; ++stepped) {
          stepBindingProgress(spline.progress);
        }
      });
  link.bindCount += todo.size();
  return todo.size();
}

void completeArcLengths(DeformLink& link, int threads) {
  if (!link.arcLengthsPending) {
    return;
  }
  link.arcLengthsPending = false;
  std::vector<PointBinding>& bindings = link.pointCache;
  const RestLengths& lengths = link.restLengths;
  // Points of a ring share their place: a length already worked out for the
  // place just before is taken again, the same bits.
  shareOut(
      bindings.size(), threads,
      [&](int, std::size_t first, std::size_t last) {
        int lastIndex = 0;
        double lastT = 0.0;
        double lastLength = 0.0;
        bool have = false;
        for (std::size_t i = first; i < last; ++i) {
          PointBinding& b = bindings[i];
          if ((b.flags & kBindingBound) == 0 || !arcLengthPending(b)) {
            continue;
          }
          if (!(have && b.segmentIndex == lastIndex && std::bit_cast<std::uint64_t>(b.param) ==
                                                           std::bit_cast<std::uint64_t>(lastT))) {
            lastIndex = b.segmentIndex;
            lastT = b.param;
            lastLength = lengths.at(b.segmentIndex, b.param);
            have = true;
          }
          b.arcLength = lastLength;
        }
      },
      [](std::size_t) {});
}
