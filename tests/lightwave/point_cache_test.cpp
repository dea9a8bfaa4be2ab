// MDD point caches written and read back, the uncounted rest frame of older
// writers, and malformed caches refused.

#include <gtest/gtest.h>

#include "scene/lightwave/file_error.h"
#include "scene/lightwave/point_cache.h"

namespace lightwave {
namespace {

// Turns a byte string into the vector that parseMdd reads, so hand-made caches can be written as
// string literals.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

std::string writeCache(const std::vector<double>& times, const std::vector<std::vector<Vector>>& frames) {
  std::string out;
  // The writer sends its bytes through the callback, which appends them to out. Its point count
  // comes from the first frame, so frames must not be empty.
  MddWriter writer([&out](const char* data, std::size_t size) { out.append(data, size); }, times, frames.front().size());
  for (const auto& frame : frames) writer.frame(frame);
  // complete() must hold once every time has had its frame.
  EXPECT_TRUE(writer.complete());
  return out;
}

TEST(PointCache, ReadsBackWhatWasWritten) {
  const std::vector<double> times{0.0, 1.0 / 24, 2.0 / 24};
  std::vector<std::vector<Vector>> frames;
  for (int f = 0; f < 3; ++f) frames.push_back({{f + 0.5, -1.0, 2.0}, {0.0, f * 1e-3, -f * 7.25}});
  const std::string bytes = writeCache(times, frames);
  // An 8-byte header with the frame and point counts, 4 bytes for each time, and 12 bytes for each
  // point of each frame: 8 + 12 + 72 = 92.
  ASSERT_EQ(bytes.size(), 8 + 4 * 3 + 12 * 2 * 3u);
  // Big-endian counts first.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\0\0\0\3\0\0\0\2", 8));
  const PointCache cache = parseMdd(bytesOf(bytes), "a.mdd");
  ASSERT_EQ(cache.frameCount(), 3u);
  ASSERT_EQ(cache.pointCount, 2u);
  EXPECT_FALSE(cache.extraRestFrame);
  for (std::size_t f = 0; f < 3; ++f) {
    // Times and coordinates are stored as floats, so values such as 1/24 and 1e-3 are compared
    // after the same rounding to float.
    EXPECT_EQ(cache.times[f], static_cast<float>(times[f]));
    for (std::size_t p = 0; p < 2; ++p) {
      for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(cache.point(f, p)[c], static_cast<float>(frames[f][p][c]));
    }
  }
}

TEST(PointCache, SkipsTheUncountedRestFrameOfOlderWriters) {
  std::string bytes = writeCache({0.0, 1.0}, {{{1, 2, 3}}, {{4, 5, 6}}});
  // Older exporters put the rest pose before the counted frames.
  const std::string rest = writeCache({0.0}, {{{9, 9, 9}}}).substr(12);
  // Offset 16 is after the header and the two times, just before the counted frames. This leaves
  // 12 bytes too many, which the reader takes as a rest frame and skips, so point(0, 0) is still
  // the first counted frame.
  bytes.insert(16, rest);
  const PointCache cache = parseMdd(bytesOf(bytes), "rest.mdd");
  EXPECT_TRUE(cache.extraRestFrame);
  EXPECT_EQ(cache.point(0, 0), (Vector{1, 2, 3}));
  EXPECT_EQ(cache.point(1, 0), (Vector{4, 5, 6}));
}

TEST(PointCache, MalformedCachesAreRefusedWithTheirPlace) {
  const std::string good = writeCache({0.0, 1.0}, {{{1, 2, 3}}, {{4, 5, 6}}});
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;
  };
  std::string backwards = good;
  backwards.replace(8, 8, std::string("\x3f\x80\0\0\0\0\0\0", 8));  // 1.0, then 0.0
  const std::string nan("\x7f\xc0\0\0", 4);
  std::string timeNan = good;
  timeNan.replace(8, 4, nan);
  std::string pointNan = good;
  // The good cache has its times at 8 and 12, frame 0's point at 16, 20 and 24, and frame 1's
  // point at 28, 32 and 36. The messages place a bad point at its first byte, so the error reads
  // 28 even though the NaN is at 32.
  pointNan.replace(32, 4, nan);  // y of the point of the second frame
  std::string pointInf = good;
  pointInf.replace(16, 4, std::string("\xff\x80\0\0", 4));
  const Case cases[] = {
      {"empty", "", "too short"},
      {"no frames", std::string("\0\0\0\0\0\0\0\1", 8), "frame count 0"},
      {"negative points", std::string("\0\0\0\1\xff\xff\xff\xff", 8), "point count -1"},
      {"huge counts", std::string("\0\x0f\0\0\x0f\0\0\0", 8), "point count 251658240"},
      {"cut short", good.substr(0, good.size() - 1), "does not hold 2 frames of 1 points"},
      {"too long", good + "x", "does not hold"},
      {"times go back", backwards, "must not decrease"},
      {"time not a number", timeNan, "8: time of frame 0 is not finite (nan)"},
      {"point not a number", pointNan, "28: frame 1, point 0 is not finite (4, nan, 6)"},
      {"point infinite", pointInf, "16: frame 0, point 0 is not finite (-inf, 2, 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      parseMdd(bytesOf(c.bytes), "bad.mdd");
      ADD_FAILURE() << "accepted";
    } catch (const FileError& error) {
      const std::string message = error.what();
      // Every refusal names the given file and a byte offset, which is why each problem text above
      // starts with its place.
      EXPECT_TRUE(message.starts_with("bad.mdd: byte ")) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
  }
}

TEST(PointCache, WriterRefusesFramesThatDoNotMatch) {
  const std::vector<double> times{0.0};
  MddWriter writer([](const char*, std::size_t) {}, times, 2);
  const std::vector<Vector> one{{0, 0, 0}};
  // The writer was made for 2 points, so a 1-point frame is refused. After the only time's frame
  // has been written, a further frame is also refused.
  EXPECT_THROW(writer.frame(one), std::invalid_argument);
  const std::vector<Vector> two{{0, 0, 0}, {1, 1, 1}};
  writer.frame(two);
  EXPECT_THROW(writer.frame(two), std::invalid_argument);
}

}  // namespace
}  // namespace lightwave
