// `cagerunner-sim solve`: searches every Space pattern for one that clears the loaded course.
#pragma once

#include <optional>
#include <set>
#include <string>

namespace sim {

struct SolveResult {
  bool cleared = false;
  std::set<int> spaceFrames;  // when cleared: run frames in which to hold Space
  int furthestFrame = 0;      // the last run frame any attempt survived to
  int furthestColumn = 0;     // firstColumn at that frame
  int scrollingFrames = 0;    // run frames in which the course scrolls
  long statesExplored = 0;
};

// Space matters only in a frame after a landing; runner states that coincide in the same frame
// are merged. Uses the game's own step functions on the course already loaded.
SolveResult SolveCourse();

// One line saying how far the furthest attempt got, for stderr.
std::string DescribeFailure(const SolveResult& result);

}  // namespace sim
