// The solver: searches every Space pattern for one that clears the loaded course, and describes
// the route it found. Shared by cagerunner-sim and the stage editor's WebAssembly build.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace solver {

// Where the runner is after one run frame, as `cagerunner-sim trace` prints it.
struct RouteFrame {
  int x;
  int y;
  int firstColumn;
  bool space;  // Space held in this frame: a jump starts here
};

struct SolveResult {
  bool cleared = false;
  std::set<int> spaceFrames;  // when cleared: run frames in which to hold Space
  int furthestFrame = 0;      // the last run frame any attempt survived to
  int furthestColumn = 0;     // firstColumn at that frame
  int scrollingFrames = 0;    // run frames in which the course scrolls
  long statesExplored = 0;
  // Frame by frame from run frame 1: the route that clears the stage, or else the attempt that
  // survived longest, up to furthestFrame.
  std::vector<RouteFrame> route;
  // For each jump of a clearing route, on how many frames between its neighbouring jumps it
  // could start and the stage still be cleared (the route's own frame included).
  std::vector<int> jumpWindows;
  int tightestWindow = 0;  // the smallest of jumpWindows; 0 without jumps
  // When not cleared: the course column at the front of the runner where the furthest attempt
  // ended, the place to look at.
  int endColumn = 0;
};

// Space matters only in a frame after a landing; runner states that coincide in the same frame
// are merged. Uses the game's own step functions on the course already loaded (the kit must have
// a backend; nothing is drawn that anyone needs to see).
SolveResult SolveCourse();

// One line saying how far the furthest attempt got, for stderr.
std::string DescribeFailure(const SolveResult& result);

}  // namespace solver
