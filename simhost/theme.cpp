/*
 * Looks colours up by a linear scan of the theme table, in which palette entries have an index of
 * 0 or more and host entries have -1.
 */
#include "simhost/theme.h"

namespace simhost {

bool isPaletteIndex(int index) {
  for (const ThemeEntry& e : kTheme)
    if (e.paletteIndex >= 0 && e.paletteIndex == index) return true;
  return false;
}

Rgb paletteColor(int index) {
  for (const ThemeEntry& e : kTheme)
    if (e.paletteIndex >= 0 && e.paletteIndex == index) return e.color;
  return hostColor(HostColor::UnknownPalette);
}

Rgb hostColor(HostColor color) {
  for (const ThemeEntry& e : kTheme)
    if (e.paletteIndex < 0 && e.host == color) return e.color;
  return {255, 0, 255};
}

}  // namespace simhost
