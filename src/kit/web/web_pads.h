// Game controllers in the browser (the Gamepad API), polled once a frame and held down as the
// kit's keys by the same mapping as on the desktop (kit/pad_state.h). A pad connected after the
// page opened joins at the next poll; one that goes away lets go of its keys.
#pragma once

#include <bitset>
#include <optional>
#include <vector>

#include "kit/pad_state.h"

namespace kit::web {

class WebPads {
 public:
  // Reads every pad's buttons and stick: a new frame's input.
  void Poll();
  // Whether any pad holds `code`, or pressed it since the last poll.
  bool Holds(int code) const { return code >= 0 && code < 256 && keys_.test(code); }
  void AddKeys(char* keys256) const;

 private:
  std::vector<std::optional<PadState>> pads_;  // by the browser's pad index
  std::bitset<256> keys_;
};

}  // namespace kit::web
