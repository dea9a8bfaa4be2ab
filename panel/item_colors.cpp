/*
 * Maps the host's item colour number to a colour through a fixed fifteen-entry table; a number
 * outside 0 to 14 gets a default-constructed Rgb instead of a read past the table.
 */
#include "panel/item_colors.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<Rgb, kItemColorCount> kItemColors = {{
    {0, 0, 0},
    {0, 48, 132},
    {0, 97, 0},
    {33, 97, 115},
    {115, 0, 0},
    {115, 32, 115},
    {115, 81, 0},
    {181, 178, 181},
    {33, 162, 247},
    {33, 227, 33},
    {99, 227, 247},
    {247, 32, 33},
    {247, 97, 247},
    {247, 195, 33},
    {247, 243, 247},
}};

}  // namespace

Rgb itemColor(int index) {
  if (index < 0 || index >= kItemColorCount) return Rgb{};
  return kItemColors[static_cast<std::size_t>(index)];
}
