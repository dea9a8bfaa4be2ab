/*
 * Tests AtomicFile, which gathers writes in a temporary file in the target's folder and puts the
 * target in place only on commit. Leaving scope without commit, including by an exception, keeps
 * any old target and removes the temporary. Failures surface as std::runtime_error reading
 * "TARGET: cannot write: " followed by the system's error text.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "scene/atomic_file.h"
#include "temp_folder.h"

namespace flexhost {
namespace {

TEST(AtomicFile, NothingAppearsBeforeCommit) {
  test::TempFolder folder;
  const std::filesystem::path target = folder / "result.txt";
  {
    AtomicFile file(target);
    file.write("half");
    EXPECT_FALSE(std::filesystem::exists(target));
    // The temporary sits beside the target, not in a system temporary folder.
    EXPECT_EQ(file.temporaryPath().parent_path(), folder.path());
    file.write(" and whole");
    file.commit();
  }
  // Both writes append, so the committed file holds them in call order.
  EXPECT_EQ(test::readText(target), "half and whole");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"result.txt"});
}

TEST(AtomicFile, AFailedWriterLeavesTheOldFileAndNoTemporary) {
  test::TempFolder folder;
  const std::filesystem::path target = folder.write("result.txt", "previous run");
  try {
    AtomicFile file(target);
    file.write("the first half of a new ");
    // Unwinding here destroys the uncommitted AtomicFile, which must discard the partial write.
    throw std::runtime_error("interrupted");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(test::readText(target), "previous run");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"result.txt"});
}

TEST(AtomicFile, AMissingFolderIsReportedWithTheDestination) {
  test::TempFolder folder;
  const std::filesystem::path target = folder / "no/such/folder/out.obj";
  try {
    AtomicFile file(target);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), target.string() + ": cannot write: No such file or directory");
  }
}

TEST(AtomicFile, AFullDeviceFailsTheCommitAndCleansUp) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Renaming over /dev/full is not possible, but writing to it fails like a
  // full disk: the stream is redirected there to see the failure handled.
  test::TempFolder folder;
  const std::filesystem::path target = folder / "big.obj";
  try {
    AtomicFile file(target);
    // Redirecting the writer's own stream makes later writes fail with "No space left on device".
    ASSERT_NE(std::freopen("/dev/full", "wb", file.stream()), nullptr);
    file.write(std::string(1 << 16, 'x'));
    file.commit();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), target.string() + ": cannot write: No space left on device");
  }
  // The failed commit left neither the target nor the temporary.
  EXPECT_TRUE(folder.names().empty());
}

}  // namespace
}  // namespace flexhost
