// What `flexhost run` draws: the four views of two examples against their
// reference pictures (names, grid, framing, frame and time), and the animated
// preview of the run.

#include <gtest/gtest.h>

#include <numeric>

#include "render/gif_file.h"
#include "render/png_file.h"
#include "tests/flexhost/flexhost_process.h"
#include "tests/rendered_picture.h"
#include "tests/reference_image.h"

namespace flexhost::test {
namespace {

// A whole run each, so that the views frame the whole animation as a user's run does.
TEST(RunPictures, TheFourViewsOfTheExamplesMatchTheirReferences) {
  const struct {
    const char* scene;
    const char* picture;
    const char* reference;
  } cases[] = {
      {"bend.json", "frame_0024.png", "views_bend_frame_24"},
      {"twist.json", "frame_0045.png", "views_twist_frame_45"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const ProcessResult run = runFlexhost(
        {"run", examplePath(c.scene).string(), "--out", (folder / "out").string(), "--no-obj", "--no-preview"},
        folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const Image picture = readPngFile(folder / "out" / c.picture);
    EXPECT_EQ(reference::compare(c.reference, asBuffer(picture)), "") << c.scene;
  }
}

TEST(RunPictures, ThePreviewHasOneFramePerSceneFrameAtTheScenesRate) {
  TempFolder folder;
  const ProcessResult run = runFlexhost({"run", examplePath("bend.json").string(), "--frames", "0-11", "--out",
                                         (folder / "out").string(), "--no-obj", "--no-png"},
                                        folder.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("preview:  " + (folder / "out" / "preview.gif").string() + " (12 frames)"), std::string::npos)
      << run.out;
  const GifPicture preview = readGifFile(folder / "out" / "preview.gif");
  ASSERT_EQ(preview.frames.size(), 12u);
  EXPECT_EQ(preview.width, 640) << "downscaled from the frames' 1024";
  EXPECT_EQ(preview.height, 480);
  EXPECT_TRUE(preview.loops);
  // bend.json plays at 24 frames a second: 12 frames last half a second.
  EXPECT_EQ(std::accumulate(preview.delays.begin(), preview.delays.end(), 0), 50);
  for (const int delay : preview.delays) EXPECT_TRUE(delay == 4 || delay == 5) << delay;
  // The tube bends from frame to frame, and each frame is captioned with its number.
  for (std::size_t i = 1; i < preview.frames.size(); ++i)
    EXPECT_NE(preview.frames[i].pixels, preview.frames[i - 1].pixels) << i;

  // --no-preview leaves it out.
  const ProcessResult without = runFlexhost({"run", examplePath("bend.json").string(), "--frames", "0-1", "--out",
                                             (folder / "without").string(), "--no-obj", "--no-png", "--no-preview"},
                                            folder.path());
  ASSERT_EQ(without.status, 0) << without.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "without" / "preview.gif"));
  EXPECT_EQ(without.out.find("preview"), std::string::npos) << without.out;
}

}  // namespace
}  // namespace flexhost::test
