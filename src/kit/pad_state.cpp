// SPDX-License-Identifier: MIT
#include "kit/pad_state.h"

#include "kit/kit.h"

namespace kit {

void PadState::OnButton(Button button, bool down) {
  // The held keys must be taken before the button field changes: Changed finds presses by
  // comparing this set with the one after.
  std::bitset<256> before;
  Hold(before);
  switch (button) {
    case Button::kDpadUp:
      dpadUp_ = down;
      break;
    case Button::kDpadDown:
      dpadDown_ = down;
      break;
    case Button::kSouth:
      south_ = down;
      break;
    case Button::kStart:
      start_ = down;
      break;
  }
  Changed(before);
}

void PadState::OnStickY(int value) {
  std::bitset<256> before;
  Hold(before);
  // After -20000 a move to -10000 still holds Up, while a centred stick moved to -10000 stays at
  // 0.
  if (value <= -kStickPress) {
    stickY_ = -1;
  } else if (value >= kStickPress) {
    stickY_ = 1;
  } else if (value > -kStickRelease && value < kStickRelease) {
    stickY_ = 0;
  }
  // Between the two thresholds the stick keeps what it held.
  Changed(before);
}

void PadState::AddKeys(std::bitset<256>& keys) const {
  Hold(keys);
  keys |= tapped_;
}

void PadState::Hold(std::bitset<256>& keys) const {
  if (dpadUp_ || stickY_ < 0) keys.set(kKeyUp);
  if (dpadDown_ || stickY_ > 0) keys.set(kKeyDown);
  if (south_ || start_) keys.set(kKeyEnter);
  if (south_) keys.set(kKeySpace);
}

// Compares keys, not buttons: with South held, pressing Start adds no tap, because Enter was down
// already. Releases add nothing either.
void PadState::Changed(const std::bitset<256>& before) {
  std::bitset<256> after;
  Hold(after);
  tapped_ |= after & ~before;
}

}  // namespace kit
