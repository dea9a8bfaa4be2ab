/*
 * Generates the settings text that the checks feed to instances: well-formed random blocks for the
 * spline and deformer servers, random garbage, and damaged copies of a block. Each generator draws
 * only from the std::mt19937_64 it is given, so the same seeded engine yields the same lines.
 * Changing the order or number of draws changes what a seed produces. Small helpers in the
 * anonymous namespace format key-value lines, vectors and identifiers. mutateBlock takes its block
 * by value and returns the damaged copy.
 */
#include "validator/settings_text.h"

#include <cstdint>
#include <cstdio>

namespace flexhost::validate {

namespace {

// Both bounds are inclusive.
int uniform(std::mt19937_64& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
// Draws from low up to, but not including, high.
double real(std::mt19937_64& rng, double low, double high) { return std::uniform_real_distribution<double>(low, high)(rng); }

// Prints the value with the given printf pattern into a 512-byte buffer; %f gives six decimals, so
// 1.5 becomes "1.500000".
std::string format(const char* pattern, double value) {
  char buf[512];
  std::snprintf(buf, sizeof buf, pattern, value);
  return buf;
}

// Key-value lines have the form "key : value"; for example, intLine("active", 1) gives "active :
// 1".
std::string intLine(const char* key, long value) { return std::string(key) + " : " + std::to_string(value); }
std::string realLine(const char* key, double value) { return std::string(key) + " : " + format("%f", value); }

// Builds an indented three-element array line with a comma after each element, such as "  pos :
// [3] : 1.000000,-2.500000,0.250000,". Each element lies from -range up to, but not including,
// range.
std::string vectorLine(std::mt19937_64& rng, const char* key, double range) {
  std::string line = std::string("  ") + key + " : [3] : ";
  for (int i = 0; i < 3; ++i) {
    line += format("%f", real(rng, -range, range)) + ",";
  }
  return line;
}

// Writes the identifier as a signed 32-bit number, so a value with the top bit set prints as
// negative.
long signedId(LWItemID item) { return static_cast<std::int32_t>(itemIdValue(item)); }

LWItemID randomId(std::mt19937_64& rng) {
  // The top four bits come from a draw of 1 to 4 and the low part from a draw of 0 to 40: draws of
  // 2 and 7 give 0x20000007.
  return itemIdFromValue((static_cast<std::uint32_t>(uniform(rng, 1, 4)) << 28) | static_cast<std::uint32_t>(uniform(rng, 0, 40)));
}

// Double-byte characters of code page 932 (hiragana and kanji) and ASCII.
std::string randomCharacter(std::mt19937_64& rng) {
  // Half the characters are ASCII. Cases 0 and 1 give two-byte characters, while draws of 2 and 3
  // fall to the default, which picks a lowercase letter or a digit with equal odds.
  switch (uniform(rng, 0, 3)) {
    case 0: return std::string{'\x82', static_cast<char>(uniform(rng, 0x9F, 0xF1))};
    case 1: {
      // Trail bytes 0x40 to 0xFC without 0x7F, which no character uses.
      const int trail = uniform(rng, 0x40, 0xFB);
      // A trail draw of 0x7F or above moves up by one, so 0x7F is skipped, 0xFB maps to 0xFC, and
      // each allowed trail byte stays equally likely.
      return std::string{static_cast<char>(uniform(rng, 0x88, 0x9F)), static_cast<char>(trail < 0x7F ? trail : trail + 1)};
    }
    default: return std::string(1, static_cast<char>(uniform(rng, 0, 1) ? uniform(rng, 'a', 'z') : uniform(rng, '0', '9')));
  }
}

}  // namespace

// Draws a target length from 1 to maxBytes and adds characters until the name reaches it. A
// two-byte character can overshoot the target by one byte, but it is dropped when it would pass
// maxBytes. An empty result is possible only when maxBytes is 1 and the first character has two
// bytes, and it becomes "n".
std::string randomName(std::mt19937_64& rng, std::size_t maxBytes) {
  const std::size_t wanted = static_cast<std::size_t>(uniform(rng, 1, static_cast<int>(maxBytes)));
  std::string name;
  while (name.size() < wanted) {
    std::string c = randomCharacter(rng);
    if (name.size() + c.size() > maxBytes) {
      break;
    }
    name += c;
  }
  return name.empty() ? std::string("n") : name;
}

// Each anchor yields nine lines: the opener, five vectors, three reals and a closer. A count of
// zero or less gives no lines.
Lines randomRestBlocks(std::mt19937_64& rng, int count) {
  Lines lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back("{ restSpList : ");
    lines.push_back(vectorLine(rng, "pos", 50.0));
    lines.push_back(vectorLine(rng, "tanN", 5.0));
    lines.push_back(vectorLine(rng, "tanP", 5.0));
    lines.push_back(vectorLine(rng, "up", 1.0));
    lines.push_back(vectorLine(rng, "right", 1.0));
    lines.push_back("  " + realLine("rotate", real(rng, -3.2, 3.2)));
    lines.push_back("  " + realLine("scaleU", real(rng, 0.0, 4.0)));
    lines.push_back("  " + realLine("scaleR", real(rng, 0.0, 4.0)));
    lines.push_back("}    ");
  }
  return lines;
}

Lines randomSplineBlock(std::mt19937_64& rng, const std::vector<NamedItem>& anchors) {
  // spType is drawn from -3 to 3, so it may be negative.
  Lines lines{"version : 0.100000", intLine("spType", uniform(rng, -3, 3))};
  std::vector<NamedItem> chain = anchors;
  // When no anchors are given, zero to six made-up anchors with randomId identifiers and random
  // names stand in, so the block may list none.
  if (chain.empty()) {
    for (int i = uniform(rng, 0, 6); i > 0; --i) {
      chain.push_back({randomId(rng), randomName(rng, 40)});
    }
  }
  // The count line always matches the number of spList blocks that follow.
  lines.push_back(intLine("spList.Count", static_cast<long>(chain.size())));
  for (const NamedItem& a : chain) {
    lines.push_back("{ spList : ");
    lines.push_back("  " + intLine("itemID", signedId(a.id)));
    lines.push_back("  name : " + a.name);
    lines.push_back("}    ");
  }
  lines.push_back(intLine("displayQuality", uniform(rng, -2, 64)));
  lines.push_back(intLine("active", uniform(rng, 0, 1)));
  // In one draw of three, the weight map name is empty, which leaves the line as "vmapName : ".
  lines.push_back("vmapName : " + (uniform(rng, 0, 2) == 0 ? std::string() : randomName(rng, 60)));
  lines.push_back(intLine("fixLengthFlg", uniform(rng, 0, 1)));
  // Two parameter blocks with fixed contents; only valueType differs between them.
  for (const char* parameter : {"fixLengthPos", "fixLengthSize"}) {
    lines.push_back(std::string("{ ") + parameter + " : ");
    lines.push_back("  " + intLine("valueType", std::string(parameter) == "fixLengthPos" ? 0x30 : 0x10));
    lines.push_back("  textureType : -1");
    lines.push_back("  bVector : 0");
    lines.push_back("  bEnvelope : 1");
    lines.push_back("  bTexture : 0");
    lines.push_back("}    ");
  }
  lines.push_back(intLine("transformQuality", uniform(rng, 1, 48)));
  // The rest chain length is drawn on its own, so it need not match spList.Count.
  const int rest = uniform(rng, 0, 6);
  lines.push_back(intLine("restSpList.Count", rest));
  for (std::string& line : randomRestBlocks(rng, rest)) {
    lines.push_back(std::move(line));
  }
  // Both generated block kinds end with this terminator, which saveChecked also expects at the end
  // of a save.
  lines.push_back("End All");
  return lines;
}

// Unlike the spline block, this one has no count line: the number of links is only the number of
// "Spline List" blocks.
Lines randomDeformerBlock(std::mt19937_64& rng, const std::vector<NamedItem>& splines) {
  Lines lines{"version : 0.100000", intLine("activeFlg", uniform(rng, 0, 1)), intLine("beforeBoneFlg", uniform(rng, 0, 1))};
  std::vector<NamedItem> links = splines;
  // When no splines are given, zero to four made-up links with names of up to 31 bytes stand in.
  if (links.empty()) {
    for (int i = uniform(rng, 0, 4); i > 0; --i) {
      links.push_back({randomId(rng), randomName(rng, 31)});
    }
  }
  for (const NamedItem& link : links) {
    lines.push_back("{ Spline List : ");
    lines.push_back("  " + intLine("itemID", signedId(link.id)));
    lines.push_back("  itemID_Subname : " + link.name);
    lines.push_back("}    ");
  }
  lines.push_back("End All");
  return lines;
}

// Makes zero to forty lines of zero to 300 bytes each; a line may hold newlines and carriage
// returns.
Lines randomGarbage(std::mt19937_64& rng) {
  Lines lines;
  for (int n = uniform(rng, 0, 40); n > 0; --n) {
    std::string line;
    for (int k = uniform(rng, 0, 300); k > 0; --k) {
      // Mostly the bytes the syntax cares about.
      static const char kBytes[] = "{}[]#: \n,-.0123456789eEabcEnd All\x81\x9f\xe0\xfc\t\r";
      // One byte in four is any value from 1 to 255, never zero. The rest come from kBytes, whose
      // last index is sizeof minus 2, so its terminating zero is never picked.
      line += uniform(rng, 0, 3) == 0 ? static_cast<char>(uniform(rng, 1, 255))
                                      : kBytes[uniform(rng, 0, static_cast<int>(sizeof kBytes) - 2)];
    }
    lines.push_back(line);
  }
  // One block in four gets the terminator at the end.
  if (uniform(rng, 0, 3) == 0) {
    lines.push_back("End All");
  }
  return lines;
}

// Applies one to four rounds, and each round picks one of sixteen kinds of damage; a draw of 15
// falls to the default case. Insert positions come from at(size), which ranges from 0 to size - 1,
// so in a non-empty block a new line always goes before an existing one.
Lines mutateBlock(std::mt19937_64& rng, Lines block) {
  static const char* const kHugeNumbers[] = {
      "1e308",  "-1e308", "1e309",  "-1e309", "nan",         "inf",        "-inf",      "99999999999999999999999",
      "-2147483649", "2147483648", "4294967296", "-0", "1e-320", "0x7fffffff", "1.#INF", "123456789012345678901234567890.5"};
  static const char* const kKeys[] = {"itemID", "displayQuality", "transformQuality", "spType", "active", "activeFlg",
                                      "beforeBoneFlg", "fixLengthFlg", "valueType", "textureType", "rotate", "scaleU",
                                      "scaleR", "open", "x", "y", "Panel.tab", "Panel.vertexCount"};
  static const char* const kArrayKeys[] = {"pos", "tanN", "tanP", "up", "right"};
  static const char* const kBlocks[] = {"spList", "restSpList", "Spline List", "fixLengthPos", "fixLengthSize",
                                        "VParam", "Panel", "Unknown"};
  // Picks an index below size, or zero for an empty range, so inserting into an empty block still
  // works.
  auto at = [&](std::size_t size) { return size == 0 ? std::size_t{0} : static_cast<std::size_t>(uniform(rng, 0, static_cast<int>(size) - 1)); };
  for (int round = uniform(rng, 1, 4); round > 0; --round) {
    switch (uniform(rng, 0, 15)) {
      case 0:  // missing terminator
        // Only a final "End All" is removed; a block that ends otherwise is left as it was.
        if (!block.empty() && block.back() == "End All") block.pop_back();
        break;
      case 1:  // a line lost
        if (!block.empty()) block.erase(block.begin() + static_cast<long>(at(block.size())));
        break;
      case 2:  // a line twice
        if (!block.empty()) {
          const std::size_t i = at(block.size());
          // The copy goes right before the original, so the two lines are adjacent.
          block.insert(block.begin() + static_cast<long>(i), block[i]);
        }
        break;
      case 3:  // unclosed blocks
        for (int k = uniform(rng, 1, 20); k > 0; --k) {
          block.insert(block.begin() + static_cast<long>(at(block.size())), std::string("{ ") + kBlocks[at(std::size(kBlocks))] + " : ");
        }
        break;
      case 4: {  // a long line
        std::string line = block.empty() ? std::string("vmapName : ") : block[at(block.size())];
        // Copies an existing line and appends 200 to 3000 repeats of 'x' or '9', well past the
        // 255-byte line limit that saveChecked enforces.
        line.append(static_cast<std::size_t>(uniform(rng, 200, 3000)), static_cast<char>(uniform(rng, 0, 1) ? 'x' : '9'));
        block.insert(block.begin() + static_cast<long>(at(block.size())), line);
        break;
      }
      case 5: {  // a lead byte of a double-byte character at the line end, or where the line is cut
        std::string line = std::string(kKeys[at(std::size(kKeys))]) + " : ";
        // Either the line is cut at 250 to 258 bytes, or the lead byte follows the key directly.
        // The filler adds one or two bytes at a time, so with a cut of 255 the line reaches 254 or
        // 255 bytes before the lead byte and ends at 255 or 256. With "itemID : " and no cut, the
        // result is those nine bytes plus the lead byte.
        const int cut = uniform(rng, 0, 2) == 0 ? uniform(rng, 250, 258) : static_cast<int>(line.size());
        while (static_cast<int>(line.size()) < cut - 1) line += uniform(rng, 0, 1) ? "\x82\xa0" : "a";
        line += static_cast<char>(uniform(rng, 0, 1) ? 0x81 : 0xFC);
        block.insert(block.begin() + static_cast<long>(at(block.size())), line);
        break;
      }
      case 6:  // a huge number
        block.insert(block.begin() + static_cast<long>(at(block.size())),
                     std::string(kKeys[at(std::size(kKeys))]) + " : " + kHugeNumbers[at(std::size(kHugeNumbers))]);
        break;
      case 7: {  // an array with hundreds of elements, or a count that lies
        // These declared counts are too small, zero, negative or far too large for the elements
        // that follow.
        static const long kCounts[] = {300, 3, 0, -1, 100000, 2147483647, -2147483648L};
        std::string line = std::string(kArrayKeys[at(std::size(kArrayKeys))]) + " : [" +
                           std::to_string(kCounts[at(std::size(kCounts))]) + "] : ";
        for (int k = uniform(rng, 0, 400); k > 0; --k) {
          // One element in six is a huge number; the rest are single digits from -9 to 9.
          line += uniform(rng, 0, 5) == 0 ? std::string(kHugeNumbers[at(std::size(kHugeNumbers))]) : std::to_string(uniform(rng, -9, 9));
          line += ",";
        }
        block.insert(block.begin() + static_cast<long>(at(block.size())), line);
        break;
      }
      case 8: {  // random bytes in a line
        if (block.empty()) break;
        std::string& line = block[at(block.size())];
        // Stops early if the chosen line is empty, and a replaced byte is never zero.
        for (int k = uniform(rng, 1, 8); k > 0 && !line.empty(); --k) line[at(line.size())] = static_cast<char>(uniform(rng, 1, 255));
        break;
      }
      case 9:  // closers without openers
        for (int k = uniform(rng, 1, 5); k > 0; --k) block.insert(block.begin() + static_cast<long>(at(block.size())), "}    ");
        break;
      case 10: {  // many blocks
        // at(3) keeps to the first three names, which are the blocks holding item references.
        const std::string name = kBlocks[at(3)];
        Lines many;
        for (int k = uniform(rng, 50, 600); k > 0; --k) {
          many.push_back("{ " + name + " : ");
          // Half the identifiers are 268435456 plus 0 to 9; the rest are small values from -5 to
          // 5.
          many.push_back("  itemID : " + std::to_string(uniform(rng, 0, 1) ? 268435456 + uniform(rng, 0, 9) : uniform(rng, -5, 5)));
          many.push_back("}    ");
        }
        block.insert(block.begin() + static_cast<long>(at(block.size())), many.begin(), many.end());
        break;
      }
      case 11:  // a terminator that is not one, and one in the middle
        // Either terminator text has an extra space, so neither is the exact "End All" line.
        block.insert(block.begin() + static_cast<long>(at(block.size())), uniform(rng, 0, 1) ? "  End All" : "End All ");
        break;
      case 12:  // a line cut anywhere
        if (!block.empty()) {
          std::string& line = block[at(block.size())];
          // The new length ranges from zero up to the full length, so the line may be emptied or
          // left whole.
          line.resize(at(line.size() + 1));
        }
        break;
      case 13:  // markers without keys, empty lines, tabs and carriage returns
        block.insert(block.begin() + static_cast<long>(at(block.size())),
                     std::vector<std::string>{"{", "[", "]", "#", "", " ", "\t{ spList :\r", ":", " : : :", "\n\n"}[at(10)]);
        break;
      case 14:  // two lines swapped
        // The two indices are drawn separately and may be equal, in which case nothing changes.
        if (block.size() > 1) std::swap(block[at(block.size())], block[at(block.size())]);
        break;
      default:  // a line with an embedded zero byte
        if (!block.empty()) {
          std::string& line = block[at(block.size())];
          // The zero byte may go anywhere from the start to the end of the line.
          line.insert(at(line.size() + 1), 1, '\0');
        }
        break;
    }
  }
  return block;
}

}  // namespace flexhost::validate
