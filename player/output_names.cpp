/*
 * Turns item names into file stems that are safe and distinct, and builds the path of each frame's
 * output file. uniqueFileStems runs each name through safeFileStem, then appends a count until the
 * stem clashes with no reserved or earlier stem; frameOutputPath pads frame numbers to one width
 * for the whole run.
 */
#include "player/output_names.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace flexhost {
namespace {

// Counts the decimal digits of the magnitude, sign excluded; the value is held as long long, so
// the lowest int has a magnitude it can hold.
int digitsOf(int frame) {
  int digits = 1;
  for (long long value = std::llabs(frame); value >= 10; value /= 10) ++digits;
  return digits;
}

}  // namespace

std::string safeFileStem(const std::string& name) {
  std::string stem;
  for (const char c : name) {
    // Bytes from 0x80 up are parts of UTF-8 characters: names in any script stay readable.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || (c == '.' && !stem.empty()) || static_cast<unsigned char>(c) >= 0x80;
    stem += plain ? c : '_';
  }
  if (stem.empty()) return "item";
  return stem;
}

std::vector<std::string> uniqueFileStems(const std::vector<std::string>& names,
                                         const std::vector<std::string>& reserved) {
  std::set<std::string> taken(reserved.begin(), reserved.end());
  std::vector<std::string> stems;
  stems.reserve(names.size());
  for (const std::string& name : names) {
    const std::string base = safeFileStem(name);
    std::string stem = base;
    // Example: "Tube", "Tube", "Tube" give "Tube", "Tube_2", "Tube_3"; a reserved "frame" makes a
    // first item named "frame" become "frame_2".
    for (int n = 2; taken.count(stem) > 0; ++n) stem = base + "_" + std::to_string(n);
    taken.insert(stem);
    stems.push_back(stem);
  }
  return stems;
}

std::filesystem::path frameOutputPath(const std::filesystem::path& folder, const std::string& stem, int frame,
                                      int firstFrame, int lastFrame, const std::string& extension) {
  // Example: frames -5 to 12000 give width max(4, 1, 5) = 5, so frame -5 is written "-00005" and
  // frame 7 is written "00007".
  const int width = std::max({4, digitsOf(firstFrame), digitsOf(lastFrame)});
  std::string number = std::to_string(std::llabs(static_cast<long long>(frame)));
  number.insert(0, static_cast<std::size_t>(std::max(0, width - static_cast<int>(number.size()))), '0');
  if (frame < 0) number.insert(0, 1, '-');
  return folder / (stem + "_" + number + "." + extension);
}

}  // namespace flexhost
