#pragma once
// The simulated host's theme: ONE table of every colour the panel and raster
// services put on screen, both the host palette indices the module draws with
// and the colours the host paints its own panels and controls in, so that a
// picture test can name any colour it expects.

#include <cstdint>

namespace simhost {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Colours the host uses for its own drawing (no palette index).
enum class HostColor : int {
  Background,      // panel background; what eraseBox paints
  EtchDark,        // shaded side of etched borders
  EtchLight,       // lit side of etched borders
  Label,           // control labels
  Field,           // entry fields, lists, check boxes
  FieldText,       // values in fields
  FieldFrame,      // frame around fields and buttons
  Button,          // face of host buttons
  ButtonPressed,   // face of a held or set button
  Selection,       // chosen list row or choice, frame of the focused field
  SelectionText,   // text on the selection colour
  GhostText,       // labels and values of ghosted controls
  GhostField,      // fields of ghosted controls
  SliderTrack,     // slider track and knob
  UnknownPalette,  // a palette index outside the table: stands out in a picture
};

struct ThemeEntry {
  int paletteIndex;  // the host palette index, or -1 for a host colour
  HostColor host;    // the host colour, meaningful when paletteIndex is -1
  Rgb color;
  const char* use;
};

// clang-format off
inline constexpr ThemeEntry kTheme[] = {
  // palette indices the module passes to text, box and line primitives
  {4139, {}, {0, 0, 0},       "normal text: labels, list cells, captions"},
  {4140, {}, {64, 64, 72},    "tab strip base line in box style"},
  {4143, {}, {112, 112, 120}, "text of disabled list cells"},
  {4146, {}, {255, 232, 128}, "progress fill; pressed caption of a style-1 button"},
  {4164, {}, {176, 255, 255}, "pressed caption of a style-3 button"},
  {4170, {}, {224, 224, 255}, "pressed caption of style-0 and style-2 buttons"},
  {4177, {}, {104, 104, 112}, "shadowed (ghosted) text at its position"},
  {4179, {}, {224, 224, 228}, "shadowed text, one pixel right and down"},
  // the host's own colours
  {-1, HostColor::Background,     {172, 172, 176}, "panel background, erase box"},
  {-1, HostColor::EtchDark,       {96, 96, 104},   "etched border, shaded side"},
  {-1, HostColor::EtchLight,      {232, 232, 236}, "etched border, lit side"},
  {-1, HostColor::Label,          {0, 0, 0},       "control labels"},
  {-1, HostColor::Field,          {216, 216, 220}, "fields, lists, check boxes"},
  {-1, HostColor::FieldText,      {0, 0, 0},       "values in fields"},
  {-1, HostColor::FieldFrame,     {80, 80, 88},    "frames of fields and buttons"},
  {-1, HostColor::Button,         {196, 196, 204}, "host button face"},
  {-1, HostColor::ButtonPressed,  {128, 128, 140}, "held or set host button face"},
  {-1, HostColor::Selection,      {64, 96, 160},   "chosen row or choice, focused field frame"},
  {-1, HostColor::SelectionText,  {255, 255, 255}, "text on the selection"},
  {-1, HostColor::GhostText,      {128, 128, 136}, "labels and values of ghosted controls"},
  {-1, HostColor::GhostField,     {188, 188, 192}, "fields of ghosted controls"},
  {-1, HostColor::SliderTrack,    {112, 112, 120}, "slider track and knob"},
  {-1, HostColor::UnknownPalette, {255, 0, 255},   "any palette index not in this table"},
};
// clang-format on

// The colour behind a palette index; HostColor::UnknownPalette for one outside the table.
Rgb paletteColor(int index);
bool isPaletteIndex(int index);
Rgb hostColor(HostColor color);

}  // namespace simhost
