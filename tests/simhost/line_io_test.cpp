// Load and save states over in-memory lines.

#include <gtest/gtest.h>

#include <cstring>

#include "simhost/line_io.h"

using namespace simhost;

namespace {

TEST(LineReader, ServesTheHostsCountsWithoutZeroThenMinusOne) {
  LineReader reader({"version : 0.100000", "", "End All"});
  const LWLoadState* ls = reader.state();
  EXPECT_EQ(ls->ioMode, LWIO_ASCII);
  char buf[256];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 18);  // the count, no terminator
  EXPECT_EQ(std::string(buf, 18), "version : 0.100000");
  EXPECT_EQ(buf[18], '#');
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 0);  // an empty line is not the end
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 7);
  EXPECT_EQ(ls->read(ls->readData, buf, 256), -1);
  EXPECT_EQ(ls->read(ls->readData, buf, 256), -1);
}

TEST(LineReader, HandsALongLineOverSeveralReads) {
  const std::string longLine(300, 'x');
  LineReader reader({longLine, std::string(256, 'y'), "next"});
  const LWLoadState* ls = reader.state();
  char buf[300];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 256);
  EXPECT_EQ(buf[256], '#');  // nothing written beyond the size
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 44);  // the rest of the line
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 256);
  // A line of exactly the size is complete: the next read is the next line.
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 4);
  EXPECT_EQ(std::string(buf, 4), "next");
  EXPECT_EQ(ls->read(ls->readData, buf, 256), -1);
}

TEST(LineReader, WholeLinesAsTheHostsReadersTakeThem) {
  // The host's own readers know where its lines end, also at the length of their buffer.
  LineReader reader({std::string(600, 'z'), std::string(256, 'w'), "", "b"});
  std::string line;
  ASSERT_TRUE(readWholeLine(reader.state(), line));
  EXPECT_EQ(line, std::string(600, 'z'));
  ASSERT_TRUE(readWholeLine(reader.state(), line));
  EXPECT_EQ(line, std::string(256, 'w'));
  ASSERT_TRUE(readWholeLine(reader.state(), line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(readWholeLine(reader.state(), line));
  EXPECT_EQ(line, "b");
  EXPECT_FALSE(readWholeLine(reader.state(), line));
}

TEST(LineWriter, TakesOneLinePerWriteAndChecksTheLength) {
  LineWriter writer;
  const LWSaveState* ss = writer.state();
  EXPECT_EQ(ss->ioMode, LWIO_ASCII);
  ss->write(ss->writeData, "activeFlg : 1", 14);
  ss->write(ss->writeData, "}    ", 6);
  ss->write(ss->writeData, "End All", 7);  // length without the terminator: a fault
  ss->write(ss->writeData, "x", 5);        // length beyond the terminator: a fault
  EXPECT_EQ(writer.lines(), (std::vector<std::string>{"activeFlg : 1", "}    ", "End All", "x"}));
  EXPECT_EQ(writer.faults(), (std::vector<std::string>{"line of 7 bytes written with length 7",
                                                       "line of 1 bytes written with length 5"}));
}

}  // namespace
