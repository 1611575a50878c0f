/*
 * Keeps one count of presented frames and derives both the keys and the closing from it. Input
 * read between presents belongs to frame presented_ + 1, so both keyboard calls ask the script
 * about that frame.
 */
#include "kit/script/scripted_input.h"

#include <cstring>

namespace kit {

void ScriptedInput::AddKeys(const script::KeysScript& keys) {
  keys_.holds.insert(keys_.holds.end(), keys.holds.begin(), keys.holds.end());
}

bool ScriptedInput::Down(int frame, int code) const {
  return keys_.Down(frame, code) || (keySource_ && keySource_(frame, code));
}

int ScriptedInput::PresentFrame() {
  if (Closed()) return -1;
  if (beforePresent_) beforePresent_(presented_ + 1);
  const int result = PresentInner();
  // A failed present leaves the count alone, so the same frame number is prepared again.
  if (result != 0) return result;
  ++presented_;
  if (afterPresent_) afterPresent_(presented_);
  return result;
}

int ScriptedInput::PumpMessages() { return Closed() ? -1 : Inner().PumpMessages(); }

int ScriptedInput::ReadKeyboard(char* keys256) {
  const int frame = presented_ + 1;
  if (onReadKeyboard_) onReadKeyboard_(frame);
  // The wrapped backend still sees the call (the recording backend records it); its answer is
  // replaced by the script's.
  Inner().ReadKeyboard(keys256);
  std::memset(keys256, 0, 256);
  for (const script::KeyHold& hold : keys_.holds) {
    // HoldKey takes codes unchecked; the range test keeps writes inside the 256 bytes.
    if (hold.frames.Contains(frame) && hold.code >= 0 && hold.code < 256) keys256[hold.code] = 1;
  }
  if (keySource_) {
    for (int code = 0; code < 256; ++code) {
      if (keySource_(frame, code)) keys256[code] = 1;
    }
  }
  return 0;
}

int ScriptedInput::IsKeyDown(int code) {
  // Called only so the wrapped backend sees it.
  Inner().IsKeyDown(code);
  return code >= 0 && code < 256 && Down(presented_ + 1, code) ? 1 : 0;
}

}  // namespace kit
