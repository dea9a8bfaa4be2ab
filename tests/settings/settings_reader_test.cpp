/*
 * Checks SettingsReader, which pulls lines through the LWLoadState read callback and splits each
 * one into a kind, a key and a value. After begin(), each nextLine() call reads one line;
 * accessors such as key() and intValue() describe the last line read. Reading stops for good at an
 * exact "End All" line or when the host returns -1, while a 0 from the host is an empty line. Kept
 * lines are cut to 255 bytes without splitting a code page 932 character. The number accessors
 * saturate at the int32 limits and turn non-finite values into 0.
 */
#include "settings/settings_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "line_host.h"

namespace {

// One raw line and the kind, key and value the reader must produce from it.
struct SplitCase {
  const char* name;
  std::string raw;
  LineKind kind;
  std::string key;
  std::string value;
};

// Double-byte characters of code page 932: "名前" and "表" (trail byte 0x5C).
const std::string kNameCp932 = "\x96\xbc\x91\x4f";
const std::string kTableCp932 = "\x95\x5c";

// Makes gtest print a failing case by its name instead of by its raw bytes.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

const std::vector<SplitCase>& splitCases() {
  // Key and value lose only the blanks and line feeds around them, while tabs and returns stay.
  // The line is split at its first colon, so later colons, including those of an array line, stay
  // in the value. An opening '{', '[' or '#' sets the kind. A "End All" line with extra blanks is
  // an ordinary key.
  static const std::vector<SplitCase> cases = {
      {"IndentedValue", "  itemID : 268435457", LineKind::Plain, "itemID", "268435457"},
      {"OpenerWithTrailingBlank", "{ Spline List : ", LineKind::BlockOpen, "Spline List", ""},
      {"BareCloser", "}    ", LineKind::BlockClose, "", ""},
      {"CloserWithoutBlanks", "}", LineKind::BlockClose, "", ""},
      {"ValueWithColons", "itemID_Subname : a:b", LineKind::Plain, "itemID_Subname", "a:b"},
      {"IndentedTerminatorIsAKey", "  End All", LineKind::Plain, "End All", ""},
      {"TerminatorWithTrailingBlankIsAKey", "End All ", LineKind::Plain, "End All", ""},
      {"EmptyLine", "", LineKind::Plain, "", ""},
      {"OnlyBlanksAndLineFeeds", " \n \n", LineKind::Plain, "", ""},
      {"TabsAndReturnsAreText", "\tkey\t: v\r", LineKind::Plain, "\tkey\t", "v\r"},
      {"NoColon", "just words ", LineKind::Plain, "just words", ""},
      {"KeyOnlyWithColon", "name :", LineKind::Plain, "name", ""},
      {"ListOpener", "[ items : ", LineKind::ListOpen, "items", ""},
      {"ListCloser", "]    ", LineKind::ListClose, "", ""},
      {"Hash", "# note : text here ", LineKind::Hash, "note", "text here"},
      {"MarkerThenLineFeed", "{\n Panel : ", LineKind::BlockOpen, "Panel", ""},
      {"ArrayLine", "  pos : [3] : 1.000000,2.000000,3.000000,", LineKind::Plain, "pos",
       "[3] : 1.000000,2.000000,3.000000,"},
      {"DoubleByteKeyAndValue", kNameCp932 + " : " + kTableCp932 + kTableCp932, LineKind::Plain, kNameCp932,
       kTableCp932 + kTableCp932},
      {"EmptyKeyWithValue", " : 5", LineKind::Plain, "", "5"},
  };
  return cases;
}

class ReaderSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ReaderSplit, SplitsIntoKindKeyValue) {
  const SplitCase& c = GetParam();
  LinesToLoad host({c.raw});
  SettingsReader reader;
  reader.begin(&host.state);
  ASSERT_TRUE(reader.nextLine());
  EXPECT_EQ(reader.kind(), c.kind);
  EXPECT_EQ(std::string(reader.key()), c.key);
  EXPECT_EQ(std::string(reader.value()), c.value);
}

// Each generated test takes its name from the case's name field.
INSTANTIATE_TEST_SUITE_P(Settings, ReaderSplit, ::testing::ValuesIn(splitCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsReader, TerminatorEndsTheReadingForGood) {
  LinesToLoad host({"{ Panel : ", "End All", "after : 1"});
  SettingsReader reader;
  reader.begin(&host.state);
  ASSERT_TRUE(reader.nextLine());
  EXPECT_FALSE(reader.nextLine());
  EXPECT_TRUE(reader.ended());
  // An outer loop asking again must not read past the settings.
  EXPECT_FALSE(reader.nextLine());
  // Only two reads: "after : 1" is never requested, even though nextLine is called again.
  EXPECT_EQ(host.reads, 2);
}

TEST(SettingsReader, MinusOneEndsTheReadingAnEmptyLineDoesNot) {
  LinesToLoad host({"a : 1", "", "b : 2"});
  SettingsReader reader;
  reader.begin(&host.state);
  EXPECT_TRUE(reader.nextLine());
  ASSERT_TRUE(reader.nextLine());  // the host's 0: an empty line, not the end
  EXPECT_EQ(std::string(reader.key()), "");
  ASSERT_TRUE(reader.nextLine());
  EXPECT_EQ(std::string(reader.key()), "b");
  EXPECT_FALSE(reader.nextLine());  // -1
  EXPECT_TRUE(reader.ended());
  EXPECT_FALSE(reader.nextLine());
  // Three lines plus the -1 make four reads; the call after the end does not read again.
  EXPECT_EQ(host.reads, 4);
}

// The stub fills the whole buffer with 'z' and returns 6, so the line is correct only if the
// reader takes its length from the returned count.
TEST(SettingsReader, TakesTheCountNotAZeroAsTheLength) {
  // A host that stores no terminating zero after a shorter line.
  struct Stale {
    int calls = 0;
    static int read(void* data, char* buffer, int size) {
      auto* self = static_cast<Stale*>(data);
      std::memset(buffer, 'z', static_cast<std::size_t>(size));
      if (self->calls++ > 0) return -1;
      std::memcpy(buffer, "ab : 1", 6);
      return 6;
    }
  } stale;
  LWLoadState state = asciiLoadState(&stale, &Stale::read);
  SettingsReader reader;
  reader.begin(&state);
  ASSERT_TRUE(reader.nextLine());
  EXPECT_STREQ(reader.rawLine(), "ab : 1");
  EXPECT_EQ(reader.intValue(), 1);
  EXPECT_FALSE(reader.nextLine());
}

// Both a null state and a state without a read callback make nextLine return false without calling
// anything.
TEST(SettingsReader, WithoutLoadStateReadsNothing) {
  SettingsReader reader;
  reader.begin(nullptr);
  EXPECT_FALSE(reader.nextLine());
  LWLoadState noRead = asciiLoadState(nullptr, nullptr);
  reader.begin(&noRead);
  EXPECT_FALSE(reader.nextLine());
}

// The callback records the buffer size it was given, which is kReadSize, more than the 255 bytes a
// kept line may hold.
TEST(SettingsReader, AsksForFarMoreThanTheLinesItKeeps) {
  struct Probe {
    int size = 0;
    static int read(void* data, char* buffer, int size) {
      static_cast<Probe*>(data)->size = size;
      std::memcpy(buffer, "End All", 7);
      return 7;
    }
  } probe;
  LWLoadState state = asciiLoadState(&probe, &Probe::read);
  SettingsReader reader;
  reader.begin(&state);
  EXPECT_FALSE(reader.nextLine());
  EXPECT_EQ(probe.size, SettingsReader::kReadSize);
  EXPECT_GT(probe.size, 256);
}

TEST(SettingsReader, LongLineIsCutTo255Bytes) {
  LinesToLoad host({"name : " + std::string(300, 'n')});
  SettingsReader reader;
  reader.begin(&host.state);
  ASSERT_TRUE(reader.nextLine());
  EXPECT_EQ(std::string(reader.rawLine()).size(), 255u);
  // "name : " takes 7 of the 255 bytes, leaving 248 for the value.
  EXPECT_EQ(std::string(reader.value()), std::string(255 - 7, 'n'));
}

// Whether the host follows a read that filled the buffer with a 0 for the
// empty rest or goes straight on to the next line, no line is lost: a line
// shorter than the buffer comes whole and is cut to 255 bytes, a line of
// exactly the buffer's length is a line, and only the rest of a longer one
// (which this module never writes) comes as a line of its own.
TEST(SettingsReader, LinesAtAndAroundTheBufferLengthLoseNoLineAfterThem) {
  // kBuffer is the size the reader asks the host for, so these lengths sit on both sides of a
  // single full read.
  constexpr std::size_t kBuffer = SettingsReader::kReadSize;
  const struct {
    const char* what;
    std::size_t length;
    bool restAsLine;
  } lengths[] = {
      {"255 bytes", 255, false},         {"256 bytes", 256, false},
      {"600 bytes", 600, false},         {"the buffer less one", kBuffer - 1, false},
      {"the buffer's length", kBuffer, false}, {"twice the buffer", 2 * kBuffer, true},
      {"one byte longer than the buffer", kBuffer + 1, true},
  };
  for (const bool emptyRest : {true, false}) {
    for (const auto& c : lengths) {
      SCOPED_TRACE(std::string(c.what) + (emptyRest ? ", an empty rest after a full read" : ", the next line after a full read"));
      // A rest beginning with "}" would close a block if it were read as a line.
      std::string line = "name : " + std::string(c.length - 7, 'n');
      if (c.length > 300) line[249] = '}';
      LinesToLoad host({line, "next : 1", "End All"});
      host.emptyRestAfterFullRead = emptyRest;
      SettingsReader reader;
      reader.begin(&host.state);
      ASSERT_TRUE(reader.nextLine());
      EXPECT_EQ(std::string(reader.rawLine()), line.substr(0, std::min<std::size_t>(c.length, 255)));
      EXPECT_EQ(std::string(reader.key()), "name");
      ASSERT_TRUE(reader.nextLine());
      // Longer than the buffer: the remainder arrives as extra lines starting with 'n', which are
      // skipped until "next".
      if (c.restAsLine) {
        EXPECT_EQ(std::string(reader.rawLine()).substr(0, 1), "n");
        while (reader.nextLine() && std::string(reader.key()) != "next") {
        }
      } else if (emptyRest && c.length == kBuffer) {
        EXPECT_EQ(std::string(reader.rawLine()), "");  // the host's empty rest reads as an empty line
        ASSERT_TRUE(reader.nextLine());
      }
      EXPECT_EQ(std::string(reader.key()), "next");
      EXPECT_EQ(reader.intValue(), 1);
      EXPECT_FALSE(reader.nextLine());
      EXPECT_TRUE(reader.ended());
    }
  }
}

TEST(SettingsReader, CutOfFullBufferKeepsDoubleByteCharactersWhole) {
  // "name : x" is 8 bytes, so each two-byte character starts at an even offset; the one at 254
  // would be split by a 255-byte cut, so the line keeps 254.
  std::string line = "name : x";
  while (line.size() < 300) {
    line += kTableCp932;
  }
  LinesToLoad host({line});
  SettingsReader reader;
  reader.begin(&host.state);
  ASSERT_TRUE(reader.nextLine());
  const std::string raw = reader.rawLine();
  EXPECT_EQ(raw.size(), 254u);
  EXPECT_EQ(raw, line.substr(0, 254));
}

// The key must match exactly and with the same case; without a kind, any kind matches, and a null
// key matches any key of the given kind.
TEST(SettingsReader, MatchesKeyExactlyAndKindUnlessAny) {
  LinesToLoad host({"{ Panel : "});
  SettingsReader reader;
  reader.begin(&host.state);
  ASSERT_TRUE(reader.nextLine());
  EXPECT_TRUE(reader.matches("Panel"));
  EXPECT_TRUE(reader.matches("Panel", LineKind::BlockOpen));
  EXPECT_FALSE(reader.matches("Panel", LineKind::Plain));
  EXPECT_FALSE(reader.matches("panel"));
  EXPECT_FALSE(reader.matches("Pane"));
  EXPECT_FALSE(reader.matches("Panel "));
  EXPECT_TRUE(reader.matches(nullptr, LineKind::BlockOpen));
  EXPECT_FALSE(reader.matches(nullptr, LineKind::BlockClose));
}

struct NumberCase {
  const char* value;
  std::int32_t integer;
  double real;
};

// Worked values: "2.75" gives int 2 and real 2.75; "0x10" gives int 0 but real 16; "1e400" gives
// int 1 and real 0; nan and infinities give 0; the flag is the int value compared with zero.
TEST(SettingsReader, NumberConversionsSaturateAndRejectNonFinite) {
  const NumberCase cases[] = {
      {"268435457", 268435457, 268435457.0},
      {"-1", -1, -1.0},
      {"12abc", 12, 12.0},
      {"abc", 0, 0.0},
      {"", 0, 0.0},
      {"99999999999", INT32_MAX, 99999999999.0},
      {"-99999999999", INT32_MIN, -99999999999.0},
      {"0x10", 0, 16.0},
      {"2.75", 2, 2.75},
      {"-2.5e3", -2, -2500.0},
      {"nan", 0, 0.0},
      {"-inf", 0, 0.0},
      {"infinity", 0, 0.0},
      {"1e400", 1, 0.0},
  };
  for (const NumberCase& c : cases) {
    LinesToLoad host({std::string("v : ") + c.value});
    SettingsReader reader;
    reader.begin(&host.state);
    ASSERT_TRUE(reader.nextLine());
    EXPECT_EQ(reader.intValue(), c.integer) << c.value;
    EXPECT_EQ(reader.realValue(), c.real) << c.value;
    EXPECT_EQ(reader.flagValue(), c.integer != 0) << c.value;
  }
}

// "-1" keeps all 32 bits as 0xFFFFFFFF, and 268435457 reads back as 0x10000001.
TEST(SettingsReader, ItemValueKeepsAll32Bits) {
  LinesToLoad host({"itemID : -1", "itemID : 268435457"});
  SettingsReader reader;
  reader.begin(&host.state);
  ASSERT_TRUE(reader.nextLine());
  EXPECT_EQ(itemIdValue(reader.itemValue()), 0xFFFFFFFFu);
  ASSERT_TRUE(reader.nextLine());
  EXPECT_EQ(itemIdValue(reader.itemValue()), 0x10000001u);
}

TEST(SettingsReader, CopyValueIsBoundedAndKeepsCharactersWhole) {
  std::string longName = "a";
  for (int i = 0; i < 20; ++i) {
    longName += kTableCp932;
  }
  LinesToLoad host({"name : " + longName, "name : short"});
  SettingsReader reader;
  reader.begin(&host.state);
  ASSERT_TRUE(reader.nextLine());
  // The field leaves 31 bytes for text plus the terminating zero.
  char field[32];
  std::memset(field, 'Z', sizeof field);
  reader.copyValue(field, sizeof field);
  // 31 bytes would end on the lead byte of the 16th character: cut before it.
  EXPECT_EQ(std::string(field), longName.substr(0, 31));
  EXPECT_EQ(std::string(field).size(), 31u);
  ASSERT_TRUE(reader.nextLine());
  // The shorter value replaces the earlier one completely, including its terminating zero.
  reader.copyValue(field, sizeof field);
  EXPECT_STREQ(field, "short");
}

struct ArrayCase {
  const char* line;
  int capacity;
  std::vector<double> stored;
};

// Without a "[n] : " prefix, or with n not above zero, nothing is stored. Otherwise storing stops
// at n, at the capacity or at the last value present. A nan, inf, empty or non-numeric element is
// stored as 0.
TEST(SettingsReader, ArrayStoresAtMostCountAndCapacity) {
  const ArrayCase cases[] = {
      {"pos : [3] : 1.000000,2.000000,3.000000,", 3, {1.0, 2.0, 3.0}},
      {"pos : [5] : 1,2,3,4,5,", 3, {1.0, 2.0, 3.0}},
      {"pos : 1,2,3,", 3, {}},
      {"pos : [2] : 1,2,3,", 3, {1.0, 2.0}},
      {"pos : [3] 1,2,3,", 3, {}},
      {"pos : [0] : 1,2,3,", 3, {}},
      {"pos : [-4] : 1,2,3,", 3, {}},
      {"pos : [3] : 1,2", 3, {1.0, 2.0}},
      {"pos : [3] : nan,inf,4,", 3, {0.0, 0.0, 4.0}},
      {"pos : [3] : ,x,7,", 3, {0.0, 0.0, 7.0}},
      {"pos : [99999999999] : 1,2,", 8, {1.0, 2.0, 0.0}},
      {"pos : [3] : 1,2,3,", 0, {}},
  };
  for (const ArrayCase& c : cases) {
    LinesToLoad host({c.line});
    SettingsReader reader;
    reader.begin(&host.state);
    ASSERT_TRUE(reader.nextLine());
    // One extra slot, filled like the rest with -99, catches any write past the reported count.
    std::vector<double> destination(static_cast<std::size_t>(c.capacity) + 1, -99.0);
    const int stored = reader.array(destination.data(), c.capacity);
    ASSERT_EQ(stored, static_cast<int>(c.stored.size())) << c.line;
    for (int i = 0; i < stored; ++i) {
      EXPECT_EQ(destination[static_cast<std::size_t>(i)], c.stored[static_cast<std::size_t>(i)]) << c.line;
    }
    for (std::size_t i = static_cast<std::size_t>(stored); i < destination.size(); ++i) {
      EXPECT_EQ(destination[i], -99.0) << c.line << ": element " << i << " written past what was stored";
    }
  }
}

}  // namespace
