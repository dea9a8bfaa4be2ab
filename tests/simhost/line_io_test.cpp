// Load and save states over in-memory lines.

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "simhost/byte_io.h"
#include "simhost/line_io.h"

using namespace simhost;

namespace {

// Each read serves one line and returns its length: 0 for an empty line, -1 at the end and on
// every read after it.
TEST(LineReader, ServesTheHostsCountsWithoutZeroThenMinusOne) {
  LineReader reader({"version : 0.100000", "", "End All"});
  const LWLoadState* ls = reader.state();
  EXPECT_EQ(ls->ioMode, LWIO_ASCII);
  char buf[256];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 18);  // the count, no terminator
  EXPECT_EQ(std::string(buf, 18), "version : 0.100000");
  // No terminator is added, so the byte after the text stays as it was.
  EXPECT_EQ(buf[18], '#');
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 0);  // an empty line is not the end
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 7);
  EXPECT_EQ(ls->read(ls->readData, buf, 256), -1);
  EXPECT_EQ(ls->read(ls->readData, buf, 256), -1);
}

// A 300-byte line read into a 256-byte buffer comes back as 256 and then 300 − 256 = 44 bytes.
TEST(LineReader, HandsALongLineOverSeveralReads) {
  const std::string longLine(300, 'x');
  LineReader reader({longLine, std::string(256, 'y'), "next"});
  const LWLoadState* ls = reader.state();
  char buf[300];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 256);
  EXPECT_EQ(buf[256], '#');  // nothing written beyond the size
  EXPECT_EQ(ls->read(ls->readData, buf, 256), 44);  // the rest of the line
  // The 256-byte line fills the buffer exactly once.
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
  // readWholeLine joins the 600-byte line from several reads into one string.
  ASSERT_TRUE(readWholeLine(reader.state(), line));
  EXPECT_EQ(line, std::string(600, 'z'));
  ASSERT_TRUE(readWholeLine(reader.state(), line));
  EXPECT_EQ(line, std::string(256, 'w'));
  ASSERT_TRUE(readWholeLine(reader.state(), line));
  // An empty line is still a line; only the call past "b" reports the end.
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
  // Faulty writes still store the text up to its terminator; each fault records the text length
  // and the length given.
  EXPECT_EQ(writer.lines(), (std::vector<std::string>{"activeFlg : 1", "}    ", "End All", "x"}));
  EXPECT_EQ(writer.faults(), (std::vector<std::string>{"line of 7 bytes written with length 7",
                                                       "line of 1 bytes written with length 5"}));
}

// Blocks of the two states, for the typed round trips below.
constexpr LWBlockIdent kOuter[] = {{lwId('O', 'U', 'T', 'R'), "Outer"}, {0, nullptr}};
// kInner[0] is written but never sought by readSample, which checks that findBlk passes over a
// whole block.
constexpr LWBlockIdent kInner[] = {{lwId('S', 'K', 'I', 'P'), "Skip"},
                                   {lwId('N', 'U', 'M', 'S'), "nums"},
                                   {lwId('N', 'A', 'M', 'E'), "name"},
                                   {0, nullptr}};

// Writes every typed member inside blocks; the host's states must hand each
// value back as it went in, and count the depth.
void writeSample(const LWSaveState* ss) {
  const char i1 = -7;
  const short i2[2] = {-300, 301};
  const long i4 = -70000;
  const unsigned char u1 = 200;
  const unsigned short u2 = 60000;
  const unsigned long u4 = 4000000000u;
  const float fp[2] = {0.1f, -3.25e7f};
  ss->beginBlk(ss->writeData, &kOuter[0], 0);
  ss->beginBlk(ss->writeData, &kInner[0], 0);  // a block the reader skips whole
  ss->writeI1(ss->writeData, &i1, 1);
  ss->writeI4(ss->writeData, &i4, 1);
  ss->endBlk(ss->writeData);
  ss->beginBlk(ss->writeData, &kInner[1], 1);
  // depth counts open blocks: Outer and nums.
  EXPECT_EQ(ss->depth(ss->writeData), 2);
  ss->writeI1(ss->writeData, &i1, 1);
  ss->writeI2(ss->writeData, i2, 2);
  ss->writeI4(ss->writeData, &i4, 1);
  ss->writeU1(ss->writeData, &u1, 1);
  ss->writeU2(ss->writeData, &u2, 1);
  ss->writeU4(ss->writeData, &u4, 1);
  ss->writeFP(ss->writeData, fp, 2);
  ss->endBlk(ss->writeData);
  ss->beginBlk(ss->writeData, &kInner[2], 1);
  ss->writeStr(ss->writeData, "two words");
  ss->endBlk(ss->writeData);
  ss->endBlk(ss->writeData);
  EXPECT_EQ(ss->depth(ss->writeData), 0);
}

// Reads writeSample's output back in order; block finds use ASSERT because every later read
// depends on being inside the right block.
void readSample(const LWLoadState* ls) {
  // A list that lacks the next block's ID returns 0 and consumes nothing, so the next readID still
  // finds Outer.
  ASSERT_EQ(ls->readID(ls->readData, kInner), 0u);  // not in the list: nothing taken
  ASSERT_EQ(ls->readID(ls->readData, kOuter), kOuter[0].id);
  EXPECT_EQ(ls->depth(ls->readData), 1);
  ASSERT_EQ(ls->findBlk(ls->readData, kInner + 1), kInner[1].id);  // past the skipped block
  EXPECT_EQ(ls->depth(ls->readData), 2);
  char i1 = 0;
  short i2[2] = {};
  long i4 = 0;
  unsigned char u1 = 0;
  unsigned short u2 = 0;
  unsigned long u4 = 0;
  float fp[2] = {};
  EXPECT_EQ(ls->readI1(ls->readData, &i1, 1), 1);
  EXPECT_EQ(ls->readI2(ls->readData, i2, 2), 2);
  EXPECT_EQ(ls->readI4(ls->readData, &i4, 1), 1);
  EXPECT_EQ(ls->readU1(ls->readData, &u1, 1), 1);
  EXPECT_EQ(ls->readU2(ls->readData, &u2, 1), 1);
  EXPECT_EQ(ls->readU4(ls->readData, &u4, 1), 1);
  EXPECT_EQ(ls->readFP(ls->readData, fp, 3), 2);  // asks for more than there is
  EXPECT_EQ(i1, -7);
  EXPECT_EQ(i2[0], -300);
  EXPECT_EQ(i2[1], 301);
  EXPECT_EQ(i4, -70000);
  EXPECT_EQ(u1, 200);
  EXPECT_EQ(u2, 60000);
  EXPECT_EQ(u4, 4000000000u);
  EXPECT_EQ(fp[0], 0.1f);  // to the bit
  EXPECT_EQ(fp[1], -3.25e7f);
  // endBlk leaves nums whatever remains unread in it.
  ls->endBlk(ls->readData);
  ASSERT_EQ(ls->findBlk(ls->readData, kInner), kInner[2].id);
  char text[6];
  // readStr returns the full length 9 but stores at most max − 1 = 5 characters plus a terminator.
  EXPECT_EQ(ls->readStr(ls->readData, text, sizeof text), 9);  // its length; kept within max
  EXPECT_STREQ(text, "two w");
  ls->endBlk(ls->readData);
  EXPECT_EQ(ls->findBlk(ls->readData, kInner), 0u);  // the end of Outer
  ls->endBlk(ls->readData);
  EXPECT_EQ(ls->depth(ls->readData), 0);
  char rest[4];
  // Once Outer is closed, nothing is left to read.
  EXPECT_EQ(ls->read(ls->readData, rest, 4), -1);
}

// Checks that each listed member of both the line and byte records is set.
TEST(StateRecords, EveryMemberIsThere) {
  LineReader lines({});
  ByteReader bytes({});
  LineWriter lineOut;
  ByteWriter byteOut;
  for (const LWLoadState* ls : {lines.state(), bytes.state()}) {
    const void* m[] = {reinterpret_cast<const void*>(ls->read), reinterpret_cast<const void*>(ls->readI1),
                       reinterpret_cast<const void*>(ls->readI2), reinterpret_cast<const void*>(ls->readI4),
                       reinterpret_cast<const void*>(ls->readU1), reinterpret_cast<const void*>(ls->readU2),
                       reinterpret_cast<const void*>(ls->readU4), reinterpret_cast<const void*>(ls->readFP),
                       reinterpret_cast<const void*>(ls->readStr), reinterpret_cast<const void*>(ls->readID),
                       reinterpret_cast<const void*>(ls->findBlk), reinterpret_cast<const void*>(ls->endBlk),
                       reinterpret_cast<const void*>(ls->depth)};
    for (const void* member : m) EXPECT_NE(member, nullptr);
  }
  for (const LWSaveState* ss : {lineOut.state(), byteOut.state()}) {
    const void* m[] = {reinterpret_cast<const void*>(ss->write), reinterpret_cast<const void*>(ss->writeI1),
                       reinterpret_cast<const void*>(ss->writeI2), reinterpret_cast<const void*>(ss->writeI4),
                       reinterpret_cast<const void*>(ss->writeU1), reinterpret_cast<const void*>(ss->writeU2),
                       reinterpret_cast<const void*>(ss->writeU4), reinterpret_cast<const void*>(ss->writeFP),
                       reinterpret_cast<const void*>(ss->writeStr), reinterpret_cast<const void*>(ss->writeID),
                       reinterpret_cast<const void*>(ss->beginBlk), reinterpret_cast<const void*>(ss->endBlk),
                       reinterpret_cast<const void*>(ss->depth)};
    for (const void* member : m) EXPECT_NE(member, nullptr);
  }
}

TEST(LineStates, TypedValuesAndBlocksAsText) {
  LineWriter writer;
  writeSample(writer.state());
  EXPECT_TRUE(writer.faults().empty());
  // A block begun with flag 0 becomes a "{ name" line, one line per typed write and a closing "}".
  // One begun with flag 1 is a single line: its name, then every value, with no "}". Floats get
  // enough digits to come back to the bit, e.g. 0.100000001.
  EXPECT_EQ(writer.lines(), (std::vector<std::string>{"{ Outer", "{ Skip", "-7", "-70000", "}",
                                                      "nums -7 -300 301 -70000 200 60000 4000000000 0.100000001 -32500000",
                                                      "name \"two words\"", "}"}));
  LineReader reader(writer.lines());
  readSample(reader.state());
  // The reader was never asked for a line past the last one.
  EXPECT_EQ(reader.readsAfterEnd(), 0);
}

TEST(LineStates, EachTypedReadTakesOneLineAndStopsAtTheBlocksEnd) {
  // Each typed read consumes one line: extra numbers on it are dropped, and a line with fewer
  // numbers gives a smaller count.
  LineReader reader({"{ Outer", "1 2 3", "4", "x", "}", "5"});
  const LWLoadState* ls = reader.state();
  ASSERT_EQ(ls->readID(ls->readData, kOuter), kOuter[0].id);
  long v[4] = {};
  EXPECT_EQ(ls->readI4(ls->readData, v, 2), 2);  // the 3 is left behind with its line
  EXPECT_EQ(ls->readI4(ls->readData, v, 4), 1);  // never the next line
  EXPECT_EQ(v[0], 4);
  // A line with no number gives 0; the "}" line gives -1 until endBlk closes the block.
  EXPECT_EQ(ls->readI4(ls->readData, v, 1), 0);  // no number
  EXPECT_EQ(ls->readI4(ls->readData, v, 1), -1);  // the block's end
  ls->endBlk(ls->readData);
  EXPECT_EQ(ls->readI4(ls->readData, v, 1), 1);
  EXPECT_EQ(v[0], 5);
}

// The host's text does not follow the process locale: a plug-in running in a
// comma-decimal locale still writes and reads "0.5".
TEST(LineStates, TypedNumbersIgnoreTheProcessLocale) {
  // Saved so the test can put the process locale back.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
    GTEST_SKIP() << "no comma-decimal locale (de_DE.UTF-8) on this machine";
  LineWriter writer;
  const LWSaveState* ss = writer.state();
  const float values[2] = {0.5f, -1.25f};
  ss->writeFP(ss->writeData, values, 2);
  LineReader reader(writer.lines());
  const LWLoadState* ls = reader.state();
  float back[2] = {};
  const int read = ls->readFP(ls->readData, back, 2);
  // Restored before any check, so a failing expectation cannot leave the comma-decimal locale
  // behind.
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_EQ(writer.lines(), std::vector<std::string>{"0.5 -1.25"});
  EXPECT_EQ(read, 2);
  EXPECT_EQ(back[0], 0.5f);
  EXPECT_EQ(back[1], -1.25f);
}

TEST(ByteStates, BigEndianValuesAndBlockLengths) {
  ByteWriter writer;
  writeSample(writer.state());
  // The byte writer counts its faults rather than listing them.
  EXPECT_EQ(writer.faults(), 0);
  const std::vector<std::uint8_t> expected = {
      'O', 'U', 'T', 'R', 0, 0, 0, 58,                    // top block: 4-byte length
      'S', 'K', 'I', 'P', 0, 5, 0xF9, 0xFF, 0xFE, 0xEE, 0x90, 0,  // inner block: 2-byte length, odd: a pad
      'N', 'U', 'M', 'S', 0, 24,                          // 24 bytes
      0xF9,                                               // I1 -7
      0xFE, 0xD4, 0x01, 0x2D,                             // I2 -300, 301
      0xFF, 0xFE, 0xEE, 0x90,                             // I4 -70000
      0xC8,                                               // U1 200
      0xEA, 0x60,                                         // U2 60000
      0xEE, 0x6B, 0x28, 0x00,                             // U4 4000000000
      0x3D, 0xCC, 0xCC, 0xCD, 0xCB, 0xF7, 0xF4, 0x90,     // FP 0.1, -3.25e7
      'N', 'A', 'M', 'E', 0, 10, 't', 'w', 'o', ' ', 'w', 'o', 'r', 'd', 's', 0};
  // NUMS holds 1 + 4 + 4 + 1 + 2 + 4 + 8 = 24 bytes; Outer's 58 is its three children with their
  // 6-byte headers: 6 + 5 + 1 pad, 6 + 24 and 6 + 10.
  EXPECT_EQ(writer.bytes(), expected);
  ByteReader reader(writer.bytes());
  // The same readSample passes over both the text and the byte encoding.
  readSample(reader.state());
}

}  // namespace
