#pragma once
// The real keyboard as the host's panels take it: control keys as their ASCII
// codes (Backspace 8, Tab 9, Enter 13, Esc 27, Delete 127), printable text as
// text (SDL's text input), Ctrl and Shift as the two mouse qualifiers.

#include <optional>

namespace flexhost {

// The panel key code of an SDL key symbol that is not text; none for keys the panels do not take.
std::optional<int> panelKeyCode(int sdlKey);
// LWMOUSE_QUAL1 for Ctrl, LWMOUSE_QUAL2 for Shift, from SDL's modifier bits.
int panelQualifiers(int sdlModifiers);

}  // namespace flexhost
