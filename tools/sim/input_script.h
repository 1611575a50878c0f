// Input scripts: the run frames in which Space is held ("N" or "A-B" per line, "#" comments).
#pragma once

#include <istream>
#include <optional>
#include <set>
#include <string>

namespace sim {

struct InputScript {
  std::set<int> spaceFrames;  // run frames (from 1) during whose pass Space is held
  bool SpaceHeld(int runFrame) const { return spaceFrames.count(runFrame) != 0; }
};

// Parses a script; on a malformed line returns nullopt and sets `error` to "line N: ...".
std::optional<InputScript> ParseInputScript(std::istream& in, std::string& error);
// Writes frames as lines, merging consecutive frames into ranges.
std::string FormatInputScript(const std::set<int>& frames);

}  // namespace sim
