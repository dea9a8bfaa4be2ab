// Pictures against references: equal pictures pass, a changed pixel fails
// and leaves the actual and difference pictures behind, the update switch
// writes the reference.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "simhost/picture_check.h"
#include "simhost/png_file.h"

using namespace simhost;

namespace {

TEST(PictureCheck, PngRoundTripAndComparison) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "picture_check";
  std::filesystem::remove_all(dir);
  const std::string reference = (dir / "refs" / "box.png").string();
  const std::string failures = (dir / "failures").string();
  PixelBuffer picture(12, 8, {10, 20, 30});
  picture.fill({2, 2, 3, 3}, {200, 100, 0});

  // No reference yet: a failure that still writes the actual picture.
  unsetenv("FLEXMORPH_UPDATE_REFERENCES");
  PictureCheck missing = checkPicture(picture, reference, failures);
  EXPECT_FALSE(missing.ok);
  EXPECT_TRUE(std::filesystem::exists(dir / "failures" / "box.actual.png")) << missing.message;

  // The switch writes the reference on purpose.
  setenv("FLEXMORPH_UPDATE_REFERENCES", "1", 1);
  EXPECT_TRUE(checkPicture(picture, reference, failures).ok);
  unsetenv("FLEXMORPH_UPDATE_REFERENCES");
  const auto back = readPng(reference);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->bytes(), picture.bytes());
  EXPECT_TRUE(checkPicture(picture, reference, failures).ok);

  // One pixel off: named in the message, marked red in the difference picture.
  picture.set(7, 1, {0, 0, 0});
  const PictureCheck changed = checkPicture(picture, reference, failures);
  EXPECT_FALSE(changed.ok);
  EXPECT_NE(changed.message.find("1 pixels differ"), std::string::npos) << changed.message;
  const auto diff = readPng((dir / "failures" / "box.diff.png").string());
  ASSERT_TRUE(diff.has_value());
  EXPECT_EQ(diff->count({255, 0, 0}), 1);
  EXPECT_EQ(diff->at(7, 1), (Rgb{255, 0, 0}));
  // A picture of another size differs everywhere.
  EXPECT_EQ(differingPixels(PixelBuffer(3, 3, {}), PixelBuffer(3, 4, {})), 12);
  std::string error;
  EXPECT_FALSE(readPng((dir / "nothing.png").string(), &error).has_value());
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
