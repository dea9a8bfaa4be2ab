// The animated preview: frames written one at a time come back through giflib
// as they were drawn, at the scene's rate, looping.

#include <gtest/gtest.h>

#include <numeric>

#include "render/gif_file.h"
#include "temp_folder.h"

namespace flexhost {
namespace {

// A frame of the few flat colours the views are drawn in, different each time.
Image flatFrame(int index) {
  Image frame(40, 30, Color{48, 48, 48});
  frame.fillRect(index * 3, 5, index * 3 + 10, 12, Color{240, 190, 110});
  frame.fillRect(0, 20 + index, 40, 21 + index, Color{96, 224, 240});
  frame.set(39, 29, Color{255, 255, 192});
  return frame;
}

TEST(GifFiles, FramesReadBackExactlyAtTheSceneRateAndLoop) {
  test::TempFolder folder;
  const struct {
    double fps;
    int frames;
    std::vector<int> delays;  // hundredths of a second: each frame ends where the clock says
  } cases[] = {
      {24.0, 3, {4, 4, 5}},
      {30.0, 4, {3, 4, 3, 3}},
      {25.0, 2, {4, 4}},
      {1000.0, 2, {1, 1}},  // faster than a GIF can show: every frame still shows
  };
  for (const auto& c : cases) {
    const std::filesystem::path file = folder / ("preview-" + std::to_string(c.frames) + "-" + std::to_string(static_cast<int>(c.fps)) + ".gif");
    GifWriter writer(file, 40, 30, c.fps);
    for (int i = 0; i < c.frames; ++i) writer.addFrame(flatFrame(std::min(i, 2)));  // the last two of four alike
    EXPECT_FALSE(std::filesystem::exists(file)) << "appears only when finished";
    writer.finish();
    const GifPicture back = readGifFile(file);
    EXPECT_EQ(back.width, 40);
    EXPECT_EQ(back.height, 30);
    ASSERT_EQ(back.frames.size(), static_cast<std::size_t>(c.frames)) << c.fps;
    EXPECT_EQ(back.delays, c.delays) << c.fps;
    EXPECT_TRUE(back.loops);
    for (int i = 0; i < c.frames; ++i) EXPECT_EQ(back.frames[static_cast<std::size_t>(i)].pixels, flatFrame(std::min(i, 2)).pixels) << i;
  }
  EXPECT_EQ(folder.names().size(), std::size(cases)) << "no temporary file stays behind";
}

TEST(GifFiles, APictureOfManyColoursComesBackClose) {
  test::TempFolder folder;
  Image ramp(64, 64, Color{});
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ramp.set(x, y, Color{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                           static_cast<std::uint8_t>((x + y) * 2)});
  GifWriter writer(folder / "ramp.gif", 64, 64, 24.0);
  writer.addFrame(ramp);
  writer.finish();
  const GifPicture back = readGifFile(folder / "ramp.gif");
  ASSERT_EQ(back.frames.size(), 1u);
  for (std::size_t i = 0; i < ramp.pixels.size(); ++i) {
    const int channel = static_cast<int>(i % 3);
    EXPECT_NEAR(back.frames[0].pixels[i], ramp.pixels[i], channel == 2 ? 43 : 19) << i;
  }
}

TEST(GifFiles, FailuresLeaveNoFile) {
  test::TempFolder folder;
  {
    GifWriter writer(folder / "unfinished.gif", 40, 30, 24.0);
    writer.addFrame(flatFrame(0));
  }
  try {
    GifWriter writer(folder / "wrong.gif", 40, 30, 24.0);
    writer.addFrame(Image(41, 30, Color{}));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), (folder / "wrong.gif").string() +
                                         ": cannot write: a frame of 41 x 30 pixels in a picture of 40 x 30");
  }
  EXPECT_THROW(GifWriter(folder / "empty.gif", 0, 30, 24.0), std::runtime_error);
  EXPECT_THROW(GifWriter(folder / "missing" / "x.gif", 40, 30, 24.0), std::runtime_error);
  EXPECT_TRUE(folder.names().empty());
  const std::filesystem::path notGif = folder.write("text.gif", "not a picture");
  EXPECT_THROW(readGifFile(notGif), std::runtime_error);
}

}  // namespace
}  // namespace flexhost
