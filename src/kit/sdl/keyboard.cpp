/*
 * Key events mark bits that Read later combines with SDL's state array. A frame's events belong
 * between NewFrame and Read, or a quick tap is lost.
 */
#include "kit/sdl/keyboard.h"

#include <cstring>

#include "kit/sdl/key_map.h"

namespace kit::sdl {

bool Keyboard::OnKeyEvent(const SDL_KeyboardEvent& event) {
  const SDL_Scancode scancode = event.keysym.scancode;
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return false;
  if (event.type == SDL_KEYUP) {
    heldBack_.reset(scancode);
    return false;
  }
  const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
  const bool toggle = scancode == SDL_SCANCODE_F11 || (enter && (event.keysym.mod & KMOD_ALT));
  if (!toggle) {
    if (event.repeat == 0) tapped_.set(scancode);
    return false;
  }
  // Stays set until this key's own release, so letting go of Alt before Enter does not pass Enter
  // to the game. Auto-repeat asks for no second switch.
  heldBack_.set(scancode);
  return event.repeat == 0;
}

void Keyboard::Read(const Uint8* sdlState, int count, char* keys256) const {
  std::memset(keys256, 0, 256);
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const bool down =
        (sdlState && scancode < count && sdlState[scancode]) || tapped_.test(scancode);
    if (!down || heldBack_.test(scancode)) continue;
    const int code = KitKeyCode(static_cast<SDL_Scancode>(scancode));
    if (code != 0) keys256[code] = 1;
  }
}

}  // namespace kit::sdl
