// SDL scancodes to the kit's key codes (kit/key_list.h): PC set-1 make codes, with the extended
// (E0-prefixed) keys at their code + 128, the numbering the game's key tables use.
#pragma once

#include <SDL.h>

namespace kit::sdl {

// The kit code of `scancode`, or 0 for a key without one.
int KitKeyCode(SDL_Scancode scancode);

}  // namespace kit::sdl
