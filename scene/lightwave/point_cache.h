#pragma once
// MDD point caches: a frame count, a point count, one time per frame, then
// every point of every frame, all big-endian 32-bit.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "scene/lightwave/object.h"

namespace lightwave {

// Counts beyond these are refused by the reader before anything is allocated.
inline constexpr std::uint32_t kMaxCacheFrames = 1'000'000;
inline constexpr std::uint32_t kMaxCachePoints = 100'000'000;

// Hands the header to `sink` at construction and one frame per call; where
// the bytes go, and whether that failed, is the sink's business.
class MddWriter {
 public:
  using Sink = std::function<void(const char* data, std::size_t size)>;
  // Throws std::invalid_argument for counts beyond the reader's limits.
  MddWriter(Sink sink, std::span<const double> times, std::size_t pointCount);
  // Throws std::invalid_argument if the frame's point count differs or more
  // frames are written than announced.
  void frame(std::span<const Vector> points);
  bool complete() const { return written_ == frames_; }

 private:
  Sink sink_;
  std::size_t frames_;
  std::size_t points_;
  std::size_t written_ = 0;
  std::vector<char> buffer_;
};

struct PointCache {
  std::vector<float> times;
  std::size_t pointCount = 0;
  std::vector<float> coordinates;  // frame after frame, point after point, x y z
  bool extraRestFrame = false;     // the file held one uncounted leading frame, which was skipped

  std::size_t frameCount() const { return times.size(); }
  Vector point(std::size_t frame, std::size_t index) const;
};

// Throws FileError naming `fileName` and the byte offset.
PointCache parseMdd(std::span<const std::uint8_t> bytes, const std::string& fileName);
PointCache readMdd(const std::filesystem::path& file);

}  // namespace lightwave
