// SPDX-License-Identifier: MIT
// A game controller as the kit's keys, the same on every backend: the D-pad and the left stick up
// and down are Up and Down; the South button (A) is Enter and Space (it chooses in menus and
// jumps in a run); Start is Enter. A press let go again before the frame that would have read it
// still shows for that frame, like a key tap.
#pragma once

#include <bitset>

namespace kit {

class PadState {
 public:
  // The buttons that hold keys, by their place on the pad (a backend maps its own numbering).
  enum class Button { kDpadUp, kDpadDown, kSouth, kStart };

  // The left stick's vertical axis runs from -32768 (up) to 32767 (down). It leaves its centre
  // past kStickPress and comes back inside kStickRelease: a stick resting near one threshold
  // cannot flicker a key up and down (each flicker would be a new press to a menu).
  static constexpr int kStickPress = 16384;
  static constexpr int kStickRelease = 8192;
  static constexpr int kStickTravel = 32767;

  void OnButton(Button button, bool down);
  void OnStickY(int value);
  // Sets the kit codes this pad holds, or pressed since the last NewFrame, in `keys`.
  void AddKeys(std::bitset<256>& keys) const;
  // A new frame begins: taps from the last one are forgotten.
  void NewFrame() { tapped_.reset(); }

 private:
  void Hold(std::bitset<256>& keys) const;
  void Changed(const std::bitset<256>& before);

  bool dpadUp_ = false;
  bool dpadDown_ = false;
  bool south_ = false;
  bool start_ = false;
  int stickY_ = 0;           // -1 up, 0 centre, 1 down
  std::bitset<256> tapped_;  // went down since the last frame
};

}  // namespace kit
