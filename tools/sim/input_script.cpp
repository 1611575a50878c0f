/*
 * Converts between script text, sets of frames and sorted ranges, and answers whether Space is
 * held in a frame. The constructor sorts and merges whatever it is given, and SpaceHeld depends on
 * that order.
 */
#include "sim/input_script.h"

#include <algorithm>
#include <sstream>

namespace sim {

InputScript::InputScript(std::vector<kit::script::FrameRange> ranges) {
  std::sort(ranges.begin(), ranges.end(),
            [](const auto& a, const auto& b) { return a.from < b.from; });
  // Merged where they overlap or touch, so a lookup is one binary search.
  for (const kit::script::FrameRange& range : ranges) {
    // With 3-5 stored, 6-8 touches it and gives 3-8. The maximum matters for a range inside the
    // last one: 2-3 after 1-10 must not shorten it.
    if (!ranges_.empty() && range.from <= ranges_.back().to + 1) {
      ranges_.back().to = std::max(ranges_.back().to, range.to);
    } else {
      ranges_.push_back(range);
    }
  }
}

InputScript InputScript::FromFrames(const std::set<int>& frames) {
  std::vector<kit::script::FrameRange> ranges;
  for (int frame : frames) ranges.push_back({frame, frame});
  return InputScript(std::move(ranges));
}

bool InputScript::SpaceHeld(int runFrame) const {
  // Finds the first range that starts after the frame; only the one before it can contain the
  // frame.
  auto after = std::upper_bound(ranges_.begin(), ranges_.end(), runFrame,
                                [](int frame, const auto& range) { return frame < range.from; });
  return after != ranges_.begin() && std::prev(after)->Contains(runFrame);
}

std::optional<InputScript> ParseInputScript(std::string_view text, std::string& error) {
  std::vector<kit::script::FrameRange> ranges;
  const bool parsed =
      kit::script::ForEachScriptLine(text, [&](int number, std::string_view content) {
        std::string_view rest = content;
        kit::script::FrameRange range;
        // Text left over after the range makes the line malformed.
        if (kit::script::TakeFrameRange(rest, range) && rest.empty()) {
          ranges.push_back(range);
          return true;
        }
        error = kit::script::LineError(number, "N or A-B", content);
        return false;
      });
  if (!parsed) return std::nullopt;
  return InputScript(std::move(ranges));
}

std::string FormatInputScript(const std::set<int>& frames) {
  std::ostringstream out;
  for (auto it = frames.begin(); it != frames.end();) {
    int from = *it, to = *it;
    // Extends the range while frames follow on: 1, 2, 3, 7 become "1-3" and "7".
    for (++it; it != frames.end() && *it == to + 1; ++it) to = *it;
    if (from == to) {
      out << from << "\n";
    } else {
      out << from << "-" << to << "\n";
    }
  }
  return out.str();
}

}  // namespace sim
