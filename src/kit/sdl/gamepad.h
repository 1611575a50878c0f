// SPDX-License-Identifier: MIT
// Game controllers as keys: every pad SDL's GameController database knows, also one plugged in
// while the game runs, held down as the kit's key codes (kit/pad_state.h, the mapping every
// backend shares), so the game needs no change. A pad unplugged lets go of its keys.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

namespace kit::sdl {

class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Starts SDL's game-controller part (SDL's video must be started); the pads already plugged in
  // arrive as device events. False, with one line on stderr, when it cannot start.
  bool Start();
  // Closes every pad and stops SDL's game-controller part.
  void Stop();
  // Looks at one event; true when it was a game-controller event.
  bool OnEvent(const SDL_Event& event);
  // Adds the keys held (or tapped since the last frame) by any pad to 256 kit key entries.
  void AddKeys(char* keys256) const;
  // A new frame begins: taps from the last one are forgotten.
  void NewFrame();
  // Forgets what every pad holds (the window lost the focus, so releases may go unheard).
  void Reset();
  int Count() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad;
  Pad* Find(SDL_JoystickID id);
  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);
  static void Update(Pad& pad, const SDL_Event& event);

  bool started_ = false;
  std::vector<std::unique_ptr<Pad>> pads_;
};

}  // namespace kit::sdl
