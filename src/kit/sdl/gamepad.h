// SPDX-License-Identifier: MIT
// Game controllers as keys: every pad SDL's GameController database knows, also one plugged in
// while the game runs, held down as the kit's key codes, so the game needs no change. The D-pad
// and the left stick up and down are Up and Down; the South button (A) is Enter and Space (it
// chooses in menus and jumps in a run); Start is Enter. A press let go again between two reads
// still shows for one frame, like a key tap; a pad unplugged lets go of its keys.
#pragma once

#include <SDL.h>

#include <bitset>
#include <memory>
#include <vector>

namespace kit::sdl {

// The keys one pad holds, worked out from its button and axis events.
class PadState {
 public:
  // The stick leaves its centre past kStickPress and comes back inside kStickRelease: a stick
  // resting near one threshold cannot flicker a key up and down (each flicker would be a new
  // press to a menu).
  static constexpr int kStickPress = 16384;
  static constexpr int kStickRelease = 8192;

  void OnButton(Uint8 button, bool down);
  void OnAxis(Uint8 axis, Sint16 value);
  // Sets the kit codes this pad holds in `keys`.
  void Hold(std::bitset<256>& keys) const;

 private:
  bool dpadUp_ = false;
  bool dpadDown_ = false;
  bool south_ = false;
  bool start_ = false;
  int stickY_ = 0;  // -1 up, 0 centre, 1 down
};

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
  void Update(Pad& pad, const SDL_Event& event);

  bool started_ = false;
  std::vector<std::unique_ptr<Pad>> pads_;
};

}  // namespace kit::sdl
