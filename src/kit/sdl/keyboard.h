// The game's view of the keyboard: SDL's key state in kit codes, minus the keys the kit keeps for
// itself (F11 and Alt+Enter switch full screen; such an Enter never reaches the game). A key
// pressed and let go again between two reads still shows as down for one frame, so no tap is lost.
#pragma once

#include <SDL.h>

#include <bitset>

namespace kit::sdl {

class Keyboard {
 public:
  // Looks at one key event; true when it asks to switch between window and full screen.
  bool OnKeyEvent(const SDL_KeyboardEvent& event);
  // Fills 256 entries with 1 (down) or 0 (up) from SDL's state array of `count` scancodes.
  void Read(const Uint8* sdlState, int count, char* keys256) const;
  // A new frame begins: taps from the last one are forgotten.
  void NewFrame() { tapped_.reset(); }
  // Forgets the keys held back and tapped (the window lost the keyboard).
  void Reset() {
    heldBack_.reset();
    tapped_.reset();
  }

 private:
  std::bitset<SDL_NUM_SCANCODES> heldBack_;  // down, but taken by the kit until released
  std::bitset<SDL_NUM_SCANCODES> tapped_;    // went down during this frame
};

}  // namespace kit::sdl
