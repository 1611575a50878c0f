// Input scripts: the run frames in which Space is held, one frame range per line (the grammar of
// kit/script/frame_range.h). Kept as ranges, so a script costs what its text costs.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/script/frame_range.h"

namespace sim {

class InputScript {
 public:
  InputScript() = default;
  // Space held in the frames of these ranges, in any order, overlapping or not.
  explicit InputScript(std::vector<kit::script::FrameRange> ranges);
  // Space held in exactly these run frames.
  static InputScript FromFrames(const std::set<int>& frames);

  // Whether Space is held during the pass that presents run frame `runFrame` (from 1).
  bool SpaceHeld(int runFrame) const;

 private:
  std::vector<kit::script::FrameRange> ranges_;  // sorted by `from`, not overlapping
};

// Parses a script; on a malformed line returns nullopt and sets `error` to "line N: ...".
std::optional<InputScript> ParseInputScript(std::string_view text, std::string& error);
// Writes frames as lines, merging consecutive frames into ranges.
std::string FormatInputScript(const std::set<int>& frames);

}  // namespace sim
