/*
 * Translates SDL key symbols and modifier bits into the panel host's conventions. Printable keys
 * come through SDL's text input instead, so only control keys get a code here.
 */
#include "viewer/key_map.h"

#include <SDL2/SDL_keyboard.h>

#include "lwsdk/lw_panel.h"

namespace flexhost {

std::optional<int> panelKeyCode(int sdlKey) {
  switch (sdlKey) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_DELETE: return 127;
    default: return std::nullopt;
  }
}

int panelQualifiers(int sdlModifiers) {
  int qualifiers = 0;
  // KMOD_CTRL and KMOD_SHIFT cover both left and right keys; Alt and every other modifier are
  // dropped.
  if (sdlModifiers & KMOD_CTRL) qualifiers |= LWMOUSE_QUAL1;
  if (sdlModifiers & KMOD_SHIFT) qualifiers |= LWMOUSE_QUAL2;
  return qualifiers;
}

}  // namespace flexhost
