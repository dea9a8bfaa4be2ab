/*
 * Tests the console progress bar. The static render lays out a label, a bar of '#' and '.', a
 * percentage and a count, one column narrower than the given width, and clamps a count above the
 * total. A bar object writes nothing unless enabled as a terminal. When enabled it redraws after a
 * carriage return only when the percentage changes, and it ends its line on finish or on
 * destruction.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "player/progress_bar.h"

namespace flexhost {
namespace {

// Flushes first, so text still buffered in the stream is read back after the rewind.
std::string contentOf(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  int c;
  while ((c = std::fgetc(file)) != EOF) text += static_cast<char>(c);
  return text;
}

TEST(ProgressBar, RenderFitsTheWidth) {
  // One column short of the width, so the terminal never wraps the line.
  EXPECT_EQ(ProgressBar::render("Frames", 5, 10, 41), "Frames [###########...........] 50% 5/10");
  EXPECT_EQ(ProgressBar::render("Frames", 12, 10, 41), "Frames [####################] 100% 10/10");
  EXPECT_EQ(ProgressBar::render("Bind", 0, 0, 30).substr(0, 6), "Bind [");
}

TEST(ProgressBar, SilentWhenNotATerminal) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    ProgressBar bar("Frames", 3, file);  // a file is not a terminal
    EXPECT_FALSE(bar.enabled());
    bar.update(1);
    bar.finish();
  }
  EXPECT_EQ(contentOf(file), "");
  std::fclose(file);
}

TEST(ProgressBar, DrawsOnOneLineAndEndsIt) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    ProgressBar bar("Frames", 4, file, true, 40);
    bar.update(0);
    bar.update(0);  // same percentage: not drawn again
    // finish draws the full bar at 4 of 4 and ends the line; the second call adds nothing, as the
    // expected text shows.
    bar.finish();
    bar.finish();
  }
  const std::string text = contentOf(file);
  EXPECT_EQ(text, "\r" + ProgressBar::render("Frames", 0, 4, 40) + "\r" + ProgressBar::render("Frames", 4, 4, 40) + "\n");
  std::fclose(file);
}

TEST(ProgressBar, ACutShortBarStillEndsItsLine) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  { ProgressBar("Frames", 4, file, true, 40).update(1); }
  const std::string text = contentOf(file);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  std::fclose(file);
}

}  // namespace
}  // namespace flexhost
