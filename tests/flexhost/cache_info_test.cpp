// `flexhost info CACHE.mdd`: what a point cache holds, read back from caches
// made byte by byte; a damaged cache is refused with its file and cause.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/flexhost/flexhost_process.h"

namespace flexhost::test {
namespace {

// Writes the value most significant byte first, so 0x01020304 becomes the bytes 01 02 03 04, the
// order an MDD holds its numbers in.
std::string u4(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// The float's IEEE bits go out in the same big-endian order as a count.
std::string f4(float v) { return u4(std::bit_cast<std::uint32_t>(v)); }

// An MDD: the counts, the times, then the points (x y z each) frame after frame.
std::string mdd(std::uint32_t points, const std::vector<float>& times, const std::vector<float>& coordinates) {
  // The frame count comes first, then the point count: 8 bytes of header, 4 bytes per time, 12
  // bytes per point per frame. With one point and two times that is 8 + 8 + 24 = 40 bytes, the
  // size the cut case below counts against.
  std::string bytes = u4(static_cast<std::uint32_t>(times.size())) + u4(points);
  for (float t : times) bytes += f4(t);
  for (float c : coordinates) bytes += f4(c);
  return bytes;
}

// Each case is written to the same file name in turn and read back through the real command; the
// whole standard output must match, so spacing and number formatting are checked too.
TEST(CacheInfo, FramesPointsTimesAndBoundsOfEveryFrame) {
  const struct {
    const char* what;
    std::string bytes;
    std::string shown;  // after the "point cache:" line
  } cases[] = {
      {"two frames of two points at 24 per second",
       mdd(2, {0.0f, 1.0f / 24}, {1, -2, 3, 0.5f, 4, -6, /**/ -1.5f, 0, 2, 7, 1, 0}),
       "frames:      2\npoints:      2\ntimes:       0 to 0.0416667 s, every 0.0416667 s (24 per second)\n"
       "bounds:      (-1.5, -2, -6) to (7, 4, 3) (every frame)\n"},
      {"one frame", mdd(1, {2.5f}, {1, 1, 1}),
       "frames:      1\npoints:      1\ntimes:       2.5 to 2.5 s\nbounds:      (1, 1, 1) to (1, 1, 1) (every frame)\n"},
      {"uneven times", mdd(1, {0, 1, 3}, {0, 0, 0, 1, 0, 0, 2, 0, 0}),
       "frames:      3\npoints:      1\ntimes:       0 to 3 s, unevenly spaced\n"
       "bounds:      (0, 0, 0) to (2, 0, 0) (every frame)\n"},
      // An older writer's uncounted rest frame is skipped: its far point is not in the bounds.
      {"uncounted rest frame", mdd(1, {0, 0.5f}, {100, 100, 100, /**/ 1, 2, 3, /**/ 4, 5, 6}),
       "frames:      2 (and one uncounted leading rest frame, skipped)\npoints:      1\n"
       "times:       0 to 0.5 s, every 0.5 s (2 per second)\nbounds:      (1, 2, 3) to (4, 5, 6) (every frame)\n"},
  };
  TempFolder t;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = t.write("cache.mdd", c.bytes);
    const ProcessResult result = runFlexhost({"info", file.string()}, t.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "point cache: " + file.string() + " (MDD)\n" + c.shown);
  }
}

// Frames 0 to 4 make five frames at 24 per second, so the last time is 4/24 = 0.166667 s. Only
// those lines are searched for, not the whole output.
TEST(CacheInfo, ACacheFlexhostRunWroteIsReadBack) {
  TempFolder t;
  ProcessResult result = runFlexhost({"run", examplePath("bend.json").string(), "--out", (t / "out").string(), "--frames",
                                      "0-4", "--no-png", "--no-preview", "--no-obj", "--mdd", (t / "mdd").string()},
                                     t.path());
  ASSERT_EQ(result.status, 0) << result.err;
  result = runFlexhost({"info", (t / "mdd/Tube.mdd").string()}, t.path());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("\nframes:      5\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\ntimes:       0 to 0.166667 s, every 0.0416667 s (24 per second)\n"), std::string::npos)
      << result.out;
}

TEST(CacheInfo, ADamagedCacheIsRefusedWithItsFileAndCause) {
  const std::string good = mdd(1, {0, 1}, {1, 2, 3, 4, 5, 6});
  // A NaN made from its bit pattern, so the cache can hold a coordinate that is not finite.
  const float nan = std::bit_cast<float>(0x7fc00000u);
  const struct {
    const char* name;
    std::string bytes;  // empty: a folder of that name
    std::string cause;
  } cases[] = {
      {"cut.mdd", good.substr(0, good.size() - 2), "cut.mdd: byte 38: file of 38 bytes does not hold 2 frames of 1 points (40 bytes)"},
      {"counts.mdd", u4(0) + u4(1), "counts.mdd: byte 0: frame count 0 is not from 1 to 1000000"},
      {"nan.mdd", mdd(1, {0, 1}, {1, 2, 3, 4, nan, 6}), "nan.mdd: byte 28: frame 1, point 0 is not finite (4, nan, 6)"},
      {"back.mdd", mdd(1, {1, 0}, {1, 2, 3, 4, 5, 6}), "back.mdd: byte 12: frame times must not decrease"},
      {"folder.mdd", "", "folder.mdd: cannot read: is a folder, not a file"},
  };
  TempFolder t;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty byte string marks the case that needs a folder in place of a file.
    if (c.bytes.empty()) {
      std::filesystem::create_directories(t / c.name);
    } else {
      t.write(c.name, c.bytes);
    }
    const ProcessResult result = runFlexhost({"info", (t / c.name).string()}, t.path());
    // A refused cache must give status 2 and print nothing on standard output.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // `t / ""` ends in a separator, so the cause's file name joins the folder path directly. The
    // byte offsets in the causes follow the layout: the second time sits at byte 12 (8 + 4), and
    // frame 1 starts at byte 28 (8 + 8 + 12).
    EXPECT_EQ(result.err, "flexhost: " + (t / "").string() + c.cause + "\n");
  }
}

}  // namespace
}  // namespace flexhost::test
