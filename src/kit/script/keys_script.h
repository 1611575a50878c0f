// Keys scripts: the keys held per frame, counting every presented frame. Each line is
// "A[-B] KEY[,KEY...]" (see kit/script/frame_range.h), KEY one of enter, space, up, down or a kit
// key code 0-255: the keys are down while frames A to B are prepared.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/script/frame_range.h"

namespace kit::script {

struct KeyHold {
  FrameRange frames;
  int code = 0;
};

struct KeysScript {
  std::vector<KeyHold> holds;

  bool Down(int frame, int code) const;
  // The last frame any key is held in; 0 for an empty script.
  int LastFrame() const;
};

// On a line that does not parse: nullopt, and `error` says which line and why.
std::optional<KeysScript> ParseKeysScript(std::string_view text, std::string& error);

}  // namespace kit::script
