/*
 * Writes random settings through SettingsWriter, reads the captured lines back through
 * SettingsReader, and checks that each line comes back as written. RandomBlock::write drives the
 * writer from a seeded engine and returns one ExpectedLine per written line except the terminator.
 * Those expectations mirror what the round trip is expected to keep: control bytes become blanks,
 * text is trimmed at both ends, and numbers keep "%f" precision. The test then walks the reader
 * over the same lines, comparing kind, key and either the value or the array. The reader must stop
 * exactly at the terminator, after consuming every saved line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "line_host.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"

namespace {

// One line as the reader should give it back.
struct ExpectedLine {
  // The strings are taken by value and moved in; array stays empty and isArray false unless the
  // caller sets them afterwards, as the array case does.
  ExpectedLine(LineKind k, std::string keyText, std::string valueText)
      : kind(k), key(std::move(keyText)), value(std::move(valueText)) {}
  LineKind kind;
  std::string key;
  std::string value;
  // Holds values already rounded through "%f", so the exact vector comparison in the test can
  // succeed.
  std::vector<double> array;  // for array lines
  bool isArray = false;
};

// Strips only blanks and '\n' from both ends; by the time it runs every control byte is already a
// blank, so for example "  a b \x01" becomes "  a b  " and then "a b".
std::string trimmed(std::string text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\n'; };
  while (!text.empty() && isSpace(text.back())) {
    text.pop_back();
  }
  std::size_t start = 0;
  while (start < text.size() && isSpace(text[start])) {
    ++start;
  }
  return text.substr(start);
}

class RandomBlock {
 public:
  explicit RandomBlock(unsigned seed) : rng_(seed) {}

  // Writes a random block and returns what reading it back must yield.
  std::vector<ExpectedLine> write(SettingsWriter& writer) {
    // depth counts the blocks currently open, so a closer is never written with nothing open; each
    // iteration writes exactly one line.
    std::vector<ExpectedLine> expected;
    int depth = 0;
    const int lines = pick(1, 40);
    for (int i = 0; i < lines; ++i) {
      // Six outcomes: 0 opens, 1 closes, 2 and 3 write numbers, 4 writes text and 5 falls to the
      // array case.
      switch (pick(0, 5)) {
        case 0:
          // At depth 4 an opener falls through to a closer (depth 4 becomes 3), which caps nesting
          // at four.
          if (depth < 4) {
            const std::string key = randomKey();
            writer.openBlock(key.c_str());
            expected.emplace_back(LineKind::BlockOpen, key, "");
            ++depth;
            break;
          }
          [[fallthrough]];
        case 1:
          // At depth 0 a closer falls through to an integer line, so an unusable pick still
          // produces a line.
          if (depth > 0) {
            writer.closeBlock();
            expected.emplace_back(LineKind::BlockClose, "", "");
            --depth;
            break;
          }
          [[fallthrough]];
        case 2: {
          const std::string key = randomKey();
          // The engine yields 32-bit unsigned values; converting to int wraps those above INT_MAX
          // to negatives, so both signs of "%d" get exercised.
          const int value = static_cast<int>(rng_());
          writer.valueLine(key.c_str(), "%d", value);
          expected.emplace_back(LineKind::Plain, key, std::to_string(value));
          break;
        }
        case 3: {
          const std::string key = randomKey();
          const double value = std::uniform_real_distribution<double>(-1e6, 1e6)(rng_);
          writer.valueLine(key.c_str(), "%f", value);
          char text[64];
          // Formatted with the same "%f" the writer was given, so the expected text matches byte
          // for byte, six decimals included.
          std::snprintf(text, sizeof text, "%f", value);
          expected.emplace_back(LineKind::Plain, key, text);
          break;
        }
        case 4: {
          const std::string key = randomKey();
          std::string text = randomText();
          writer.textLine(key.c_str(), text.c_str());
          // Bytes below 0x20 and 0x7F become blanks; the unsigned char cast keeps bytes of 0x80
          // and up, such as those of the double-byte pieces, unchanged.
          for (char& c : text) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
              c = ' ';
            }
          }
          expected.emplace_back(LineKind::Plain, key, trimmed(text));
          break;
        }
        default: {
          const std::string key = randomKey();
          // Zero to five elements, so the "[0]" form of an empty array is also covered.
          std::vector<double> values(static_cast<std::size_t>(pick(0, 5)));
          for (double& v : values) {
            char text[64];
            std::snprintf(text, sizeof text, "%f", std::uniform_real_distribution<double>(-1e4, 1e4)(rng_));
            // Round-tripping through "%f" and strtod gives the double that six decimals can
            // represent, which is what the reader can rebuild.
            v = std::strtod(text, nullptr);  // what "%f" keeps of it
          }
          writer.arrayLine(key.c_str(), values.data(), static_cast<int>(values.size()));
          // Array lines are expected as Plain lines with an empty value; their content is compared
          // through array() instead.
          ExpectedLine line{LineKind::Plain, key, ""};
          line.array = values;
          line.isArray = true;
          expected.push_back(line);
          break;
        }
      }
    }
    // The terminator has no ExpectedLine, so the reader's nextLine must return false on it.
    writer.terminator();
    return expected;
  }

 private:
  // Both bounds are inclusive.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

  // Keys as the module writes them: no colon, no marker or blank at either end.
  std::string randomKey() {
    // 64 characters, no blanks or colons, so any key survives reading unchanged.
    static const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._";
    std::string key;
    const int length = pick(1, 16);
    for (int i = 0; i < length; ++i) {
      key += letters[static_cast<std::size_t>(pick(0, static_cast<int>(letters.size()) - 1))];
    }
    return key;
  }

  // Names as users type them: colons, blanks, control bytes, double-byte characters.
  std::string randomText() {
    // Zero to 30 pieces; empty texts, texts that trim to nothing and texts containing the
    // terminator words all occur.
    static const std::vector<std::string> pieces = {"a", "Z", "9", ":", " ", "\n", "\t", "\r", "\x7f", "\x01",
                                                    "End All", "\x96\xbc", "\x95\x5c", "\x83\x41", "{", "}", ","};
    std::string text;
    const int count = pick(0, 30);
    for (int i = 0; i < count; ++i) {
      text += pieces[static_cast<std::size_t>(pick(0, static_cast<int>(pieces.size()) - 1))];
    }
    return text;
  }

  // Seeded per run, so a failing seed reproduces the same block.
  std::mt19937 rng_;
};

TEST(SettingsRoundTrip, RandomBlocksReadBackAsWritten) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SavedLines saved;
    SettingsWriter writer;
    writer.begin(&saved.state);
    RandomBlock block(seed);
    const std::vector<ExpectedLine> expected = block.write(writer);

    LinesToLoad host(saved.lines);
    SettingsReader reader;
    reader.begin(&host.state);
    std::size_t index = 0;
    while (reader.nextLine()) {
      ASSERT_LT(index, expected.size()) << "seed " << seed << ": more lines than written";
      const ExpectedLine& line = expected[index];
      // Every failure reported below carries the seed, the line index and the raw line.
      SCOPED_TRACE("seed " + std::to_string(seed) + ", line " + std::to_string(index) + ": " + reader.rawLine());
      EXPECT_EQ(reader.kind(), line.kind);
      EXPECT_EQ(std::string(reader.key()), line.key);
      EXPECT_TRUE(reader.matches(line.key.c_str(), line.kind));
      if (line.isArray) {
        // The buffer is larger than the most values written (five); array() returns how many it
        // stored, and resizing to that makes a short or long read show as a vector mismatch.
        std::vector<double> values(8, 0.0);
        const int stored = reader.array(values.data(), 8);
        values.resize(static_cast<std::size_t>(stored));
        EXPECT_EQ(values, line.array);
      } else {
        EXPECT_EQ(std::string(reader.value()), line.value);
      }
      ++index;
    }
    EXPECT_EQ(index, expected.size()) << "seed " << seed << ": settings ended early";
    // The reader must have handed out every saved line, so nothing follows the terminator.
    EXPECT_EQ(host.next, saved.lines.size()) << "seed " << seed << ": terminator not the last line";
  }
}

}  // namespace
