/*
 * Checks how item names become output file names. Stems lose path separators and a leading dot, an
 * empty name becomes "item", and stems are kept distinct from each other and from reserved names.
 * Frame numbers are zero-padded so the file names sort in frame order.
 */
#include <gtest/gtest.h>

#include "player/output_names.h"

namespace flexhost {
namespace {

TEST(OutputNames, StemsAreSafeOnAnyFileSystem) {
  EXPECT_EQ(safeFileStem("Tube"), "Tube");
  EXPECT_EQ(safeFileStem("left arm/upper"), "left_arm_upper");
  EXPECT_EQ(safeFileStem("../../etc/passwd"), "_._.._etc_passwd");  // no separator, no leading dot
  EXPECT_EQ(safeFileStem(".hidden"), "_hidden");
  EXPECT_EQ(safeFileStem("\xe8\x85\x95 1"), "\xe8\x85\x95_1");  // names in other scripts stay readable
  EXPECT_EQ(safeFileStem(""), "item");
  EXPECT_EQ(safeFileStem("/"), "_");
}

TEST(OutputNames, NoTwoItemsShareAStem) {
  // The second list holds names already taken, so "frame" becomes "frame_2". The three names that
  // all clean to "a_b" are numbered in input order: a_b, a_b_2, a_b_3.
  EXPECT_EQ(uniqueFileStems({"a/b", "a_b", "a?b", "frame", "Tube"}, {"frame"}),
            (std::vector<std::string>{"a_b", "a_b_2", "a_b_3", "frame_2", "Tube"}));
}

TEST(OutputNames, FramesArePaddedSoTheySortInOrder) {
  EXPECT_EQ(frameOutputPath("out", "Tube", 7, 0, 48, "obj"), std::filesystem::path("out/Tube_0007.obj"));
  EXPECT_EQ(frameOutputPath("out", "frame", 12345, 0, 99999, "png"), std::filesystem::path("out/frame_12345.png"));
  EXPECT_EQ(frameOutputPath("out", "frame", 5, 0, 99999, "png"), std::filesystem::path("out/frame_00005.png"));
  EXPECT_EQ(frameOutputPath("out", "Tube", -3, -10, 10, "obj"), std::filesystem::path("out/Tube_-0003.obj"));
}

}  // namespace
}  // namespace flexhost
