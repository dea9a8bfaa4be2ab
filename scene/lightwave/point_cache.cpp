/*
 * Writes MDD caches one frame at a time through a caller's sink, and reads whole MDD files into
 * one flat float array. The writer sends the header (frame count, point count, each frame's time)
 * from its constructor, then one frame of big-endian floats per frame() call, checking each
 * against the counts it announced; complete() reports whether every frame arrived. The reader
 * checks both counts against the limits and the file size against the exact layout before it
 * reserves or resizes anything. It accepts one extra uncounted frame after the times, and refuses
 * times that are not finite or that decrease, and coordinates that are not finite.
 */
#include "scene/lightwave/point_cache.h"

#include <bit>
#include <cmath>
#include <new>
#include <stdexcept>

#include "scene/lightwave/byte_reader.h"
#include "scene/lightwave/file_bytes.h"

namespace lightwave {
namespace {

// Narrowed to a 32-bit float, then written big-endian.
void putFloat(std::vector<char>& out, double value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

// The low 32 bits, big-endian. The counts passed in are bounded by the limits, so they fit.
void putInt(std::vector<char>& out, std::size_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

}  // namespace

MddWriter::MddWriter(Sink sink, std::span<const double> times, std::size_t pointCount)
    : sink_(std::move(sink)), frames_(times.size()), points_(pointCount) {
  // Checked before the header is built, so a writer that throws here has sent nothing to the sink.
  if (times.empty() || pointCount == 0 || frames_ > kMaxCacheFrames || pointCount > kMaxCachePoints) {
    throw std::invalid_argument("MDD needs 1 to 1000000 frames and 1 to 100000000 points");
  }
  putInt(buffer_, frames_);
  putInt(buffer_, points_);
  for (double time : times) putFloat(buffer_, time);
  sink_(buffer_.data(), buffer_.size());
}

void MddWriter::frame(std::span<const Vector> points) {
  if (points.size() != points_) throw std::invalid_argument("MDD frame has a different point count");
  // A frame past the announced count is refused, because the header has already fixed the frame
  // count.
  if (written_ == frames_) throw std::invalid_argument("more MDD frames than announced");
  buffer_.clear();
  // The buffer is reused for each frame: 12 bytes per point, sent in one sink call.
  buffer_.reserve(points_ * 12);
  for (const Vector& p : points) {
    for (double c : p) putFloat(buffer_, c);
  }
  sink_(buffer_.data(), buffer_.size());
  ++written_;
}

Vector PointCache::point(std::size_t frame, std::size_t index) const {
  // Flat index of a point's x. Example: 10 points, frame 2, point 5 gives (20 + 5) * 3 = 75.
  const std::size_t at = (frame * pointCount + index) * 3;
  return {coordinates[at], coordinates[at + 1], coordinates[at + 2]};
}

PointCache parseMdd(std::span<const std::uint8_t> bytes, const std::string& fileName) {
  ByteReader in(bytes, 0, fileName, "");
  if (bytes.size() < 8) in.fail("too short for an MDD header (" + std::to_string(bytes.size()) + " bytes)");
  const std::int32_t frames = in.i4();
  const std::int32_t points = in.i4();
  // Counts are read signed, so negative values fail here before any cast.
  if (frames < 1 || static_cast<std::uint32_t>(frames) > kMaxCacheFrames) {
    in.failAt(0, "frame count " + std::to_string(frames) + " is not from 1 to " + std::to_string(kMaxCacheFrames));
  }
  if (points < 1 || static_cast<std::uint32_t>(points) > kMaxCachePoints) {
    in.failAt(4, "point count " + std::to_string(points) + " is not from 1 to " + std::to_string(kMaxCachePoints));
  }
  // frameBytes is one frame's size. expected covers the 8-byte header, 4 bytes per time, and every
  // frame. Example: 2 frames of 3 points give 36 and 88; a 124-byte file is also accepted, with a
  // rest frame.
  const std::uint64_t frameBytes = std::uint64_t{12} * static_cast<std::uint64_t>(points);
  const std::uint64_t expected = 8 + std::uint64_t{4} * static_cast<std::uint64_t>(frames) + frameBytes * static_cast<std::uint64_t>(frames);
  PointCache cache;
  if (bytes.size() == expected + frameBytes) {
    cache.extraRestFrame = true;
  } else if (bytes.size() != expected) {
    in.failAt(bytes.size(), "file of " + std::to_string(bytes.size()) + " bytes does not hold " + std::to_string(frames) +
                                " frames of " + std::to_string(points) + " points (" + std::to_string(expected) + " bytes)");
  }
  cache.pointCount = static_cast<std::size_t>(points);
  cache.times.reserve(static_cast<std::size_t>(frames));
  for (std::int32_t f = 0; f < frames; ++f) {
    const std::size_t at = in.offset();
    const float time = in.f4();
    if (!std::isfinite(time)) in.failAt(at, "time of frame " + std::to_string(f) + " is not finite (" + finiteText(time) + ")");
    // Equal times are allowed. Written as a negated >=, so any comparison that is not true fails.
    if (!cache.times.empty() && !(time >= cache.times.back())) in.failAt(at, "frame times must not decrease");
    cache.times.push_back(time);
  }
  // The rest frame lies between the times and the counted frames, and is skipped unread.
  if (cache.extraRestFrame) in.skip(static_cast<std::size_t>(frameBytes));
  // frameBytes / 4 is the number of floats per frame, three per point.
  cache.coordinates.resize(static_cast<std::size_t>(frameBytes / 4 * static_cast<std::uint64_t>(frames)));
  for (std::size_t i = 0; i < cache.coordinates.size(); ++i) {
    cache.coordinates[i] = in.f4();
    // Checked once a point is whole, so the message shows all three of its numbers.
    if (i % 3 == 2) {
      const float* p = &cache.coordinates[i - 2];
      if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
        const std::size_t point = i / 3;
        // offset - 12 is where the point's x starts. Example: with 3 points, i = 11 is flat point
        // 3, reported as frame 1, point 0.
        in.failAt(in.offset() - 12, "frame " + std::to_string(point / cache.pointCount) + ", point " +
                                        std::to_string(point % cache.pointCount) + " is not finite (" + finiteText(p[0]) +
                                        ", " + finiteText(p[1]) + ", " + finiteText(p[2]) + ")");
      }
    }
  }
  return cache;
}

PointCache readMdd(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = readFileBytes(file, kMaxCacheBytes);
  try {
    return parseMdd(bytes, file.string());
  } catch (const std::bad_alloc&) {
    // An allocation that fails while parsing becomes a FileError that names the file size.
    failOutOfMemory(file.string(), "reading the point cache (" + std::to_string(bytes.size()) + " bytes)");
  }
}

}  // namespace lightwave
