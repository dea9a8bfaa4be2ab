// Load and save states over in-memory lines.

#include <gtest/gtest.h>

#include <cstring>

#include "simhost/line_io.h"

using namespace simhost;

namespace {

TEST(LineReader, ServesOneLinePerReadThenZero) {
  LineReader reader({"version : 0.100000", "", "End All"});
  const LWLoadState* ls = reader.state();
  char buf[256];
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 19);  // counted with the terminator
  EXPECT_STREQ(buf, "version : 0.100000");
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 1);  // an empty line is not the end
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 8);
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 0);
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 0);
}

TEST(LineReader, ReadsAtMostTheGivenSize) {
  const std::string longLine(300, 'x');
  LineReader reader({longLine, "next"});
  const LWLoadState* ls = reader.state();
  char buf[300];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 256);
  EXPECT_EQ(std::strlen(buf), 255u);
  EXPECT_EQ(buf[256], '#');  // nothing written beyond the size
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 5);  // the cut line's rest is gone
  EXPECT_STREQ(buf, "next");
}

TEST(LineWriter, TakesOneLinePerWriteAndChecksTheLength) {
  LineWriter writer;
  const LWSaveState* ss = writer.state();
  ss->write(ss->writeData, "activeFlg : 1", 14);
  ss->write(ss->writeData, "}    ", 6);
  ss->write(ss->writeData, "End All", 7);  // length without the terminator: a fault
  ss->write(ss->writeData, "x", 5);        // length beyond the terminator: a fault
  EXPECT_EQ(writer.lines(), (std::vector<std::string>{"activeFlg : 1", "}    ", "End All", "x"}));
  EXPECT_EQ(writer.faults(), (std::vector<std::string>{"line of 7 bytes written with length 7",
                                                       "line of 1 bytes written with length 5"}));
}

}  // namespace
