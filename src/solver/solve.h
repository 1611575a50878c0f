// The solver: searches every Space pattern for one that clears the loaded course, and describes
// the route it found. Shared by cagerunner-sim and the stage editor's WebAssembly build.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "run/run.h"

namespace solver {

// Where the runner is after one run frame, as `cagerunner-sim trace` prints it.
struct RouteFrame {
  int x;
  int y;
  int firstColumn;
  int scrollX;  // how far the course has moved left so far, in pixels: x + scrollX is on the
                // course, whose columns stand at ColumnLefts() (column_lefts.h)
  bool space;   // Space held in this frame: a jump starts here
  int speedY;
  int landing;  // the collision's result: 0 landed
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
  // For each jump, the first and the last of those frames.
  std::vector<std::pair<int, int>> jumpWindowSpans;
  int tightestWindow = 0;  // the smallest of jumpWindows; 0 without jumps
  // When not cleared: the course column at the front of the runner where the furthest attempt
  // ended, the place to look at.
  int endColumn = 0;
};

// Space matters only in a frame after a landing; runner states that coincide in the same frame
// are merged. Uses the game's own step functions on the course already loaded (the kit must have
// a backend; nothing is drawn that anyone needs to see).
SolveResult SolveCourse();

// The same search, for an editor: run a few frames at a time (so a newer course can stop it), and
// kept from one course to the next. A course that differs from the last one searched only in some
// columns is searched again only from the first frame whose collision can reach them, and only
// until a frame past them holds the same states as before.
class Search {
 public:
  Search();
  ~Search();
  // Begins a search of the course loaded now (the last search's frames are kept until this one
  // has finished, so a search dropped half-way costs nothing).
  void Start();
  // Searches up to `frames` more run frames; true once the search has finished.
  bool Advance(int frames);
  // The verdict of the last search that finished.
  SolveResult Result() const;
  // Run frames searched since Start (for benchmarks).
  int FramesSearched() const;
  // Changes whenever a finished search changes the verdict's frames (a course searched again
  // with the same result, or changed only where no attempt reaches, leaves it as it was).
  int Revision() const;

 private:
  struct Data;
  std::unique_ptr<Data> data_;
};

// A quick answer ahead of a whole search, for an editor: whether the course loaded now can be
// cleared, found by following only the `width` states of each run frame pushed back least. Cleared
// when those reach the course's end (so a route that clears it exists); not cleared only when no
// frame had more states than that (it was then the whole search); else unknown. Leaves the run
// and the course's scrolling wherever it stopped: a search's Start sets them again.
// 64 states answers the shipped stages in a tenth of the whole search's time (32 just does).
enum class QuickVerdict { kUnknown, kCleared, kNotCleared };
constexpr int kQuickCheckWidth = 64;
QuickVerdict QuickCheck(int width = kQuickCheckWidth);

// Where a run tested from a course column starts: the moment of the route (the one that clears
// the stage, or else the attempt that survived longest) at which the runner's front first reaches
// that column, during the run phase. Touches nothing of the game's state (a search may be under
// way).
struct ColumnStart {
  bool reached = false;
  RunMoment moment{};      // when reached; frame 0 for the columns the runner starts on
  int furthestColumn = 0;  // the furthest column the route's runner reaches in the run phase
};
ColumnStart StartAtColumn(const SolveResult& result, int column);

// One line saying how far the furthest attempt got, for stderr.
std::string DescribeFailure(const SolveResult& result);

}  // namespace solver
