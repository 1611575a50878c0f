#include "solver/solve.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "course/course.h"
#include "run/run.h"

namespace solver {
namespace {

// What of the runner carries over from one run frame to the next. The course's position is the
// same for every attempt in a given frame, so it is not part of the state.
struct State {
  int x;
  int y;
  int speedY;
  int landing;
};

// One state of one frame: how it was reached (kept to read the inputs back at the end) and what
// it leads to in the next frame (kept to tell the states from which the stage can still be
// cleared).
struct Node {
  State state;
  int parent;    // index in the previous frame's nodes
  bool space;    // Space held in this frame
  int child[2];  // index in the next frame's nodes without Space and with it; -1: lost, or
                 // Space does nothing (in the air)
};

uint64_t Key(const State& s) {
  auto field = [](int v) { return static_cast<uint64_t>(static_cast<uint16_t>(v)); };
  return field(s.x) << 48 | field(s.y) << 32 | field(s.speedY) << 16 | field(s.landing);
}

// The states already reached in this frame, by key: open addressing in one flat table that is
// reused from frame to frame, because a node-based map costs an allocation per state.
class ReachedStates {
 public:
  void Clear(std::size_t expected) {
    std::size_t size = 64;
    while (size < 2 * expected) size *= 2;
    slots_.assign(size, Slot{0, -1});
  }
  // The index already given to `key`, or -1 after recording `index` for it.
  int FindOrAdd(uint64_t key, int index) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = (key * 0x9E3779B97F4A7C15ull) >> 20 & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.index == -1) {
        slot = Slot{key, index};
        return -1;
      }
      if (slot.key == key) return slot.index;
    }
  }

 private:
  struct Slot {
    uint64_t key;
    int index;
  };
  std::vector<Slot> slots_;
};

void PlaceRunner(const State& state) {
  runner.x = state.x;
  runner.y = state.y;
  runner.speedY = state.speedY;
  runnerLanding = state.landing;
}

State RunnerState() { return State{runner.x, runner.y, runner.speedY, runnerLanding}; }

// Run frames in which the course scrolls, the same for every course: the course's own scrolling
// played alone.
int ScrollingFrames() {
  ResetRun();
  int frames = 1;
  while (ScrollCourse(0) != -1) ++frames;
  return frames;
}

// The course column whose cells span screen x `px` now, among the visible ones; clamped to the
// course.
int ColumnAtScreenX(int px) {
  for (int column = firstColumn; column < firstColumn + kScrolledColumns; ++column) {
    if (column < kCourseColumns && px < coursePos[column][0].x + kColumnPitch) return column;
  }
  return std::min(firstColumn + kScrolledColumns, kCourseColumns - 1);
}

// Reads the route ending in node `index` of `frames[last]` back to the start.
std::vector<RouteFrame> ReadRoute(const std::vector<std::vector<Node>>& frames,
                                  const std::vector<int>& columns, int last, int index,
                                  std::vector<int>& routeIndex) {
  std::vector<RouteFrame> route(last);
  routeIndex.assign(last + 1, 0);
  for (int frame = last; frame >= 1; --frame) {
    const Node& node = frames[frame][index];
    route[frame - 1] = RouteFrame{node.state.x, node.state.y, columns[frame], node.space};
    routeIndex[frame] = index;
    index = node.parent;
  }
  return route;
}

// For each jump of the route: on how many frames between its neighbouring jumps it could start
// instead, every other input of the route kept, and the stage still be cleared. Each such attempt
// follows states already explored, until it is lost, reaches the end or meets the route again
// (from there on it is the route).
std::vector<int> JumpWindows(const std::vector<std::vector<Node>>& frames,
                             const std::vector<RouteFrame>& route,
                             const std::vector<int>& routeIndex) {
  const int last = static_cast<int>(route.size());
  std::vector<int> jumps;
  for (int frame = 1; frame <= last; ++frame) {
    if (route[frame - 1].space) jumps.push_back(frame);
  }
  // The state after `frame` from state `index` of the frame before, Space held or not; -1: lost.
  auto next = [&frames](int frame, int index, bool space) {
    const Node& node = frames[frame - 1][index];
    return node.child[space && node.state.landing == 0 ? 1 : 0];
  };
  std::vector<int> windows;
  for (size_t j = 0; j < jumps.size(); ++j) {
    const int previous = j == 0 ? 0 : jumps[j - 1];
    const int following = j + 1 == jumps.size() ? last + 1 : jumps[j + 1];
    int window = 0;
    // The state before `start` on the route without this jump: the runner holds no Space.
    int before = routeIndex[previous];
    for (int start = previous + 1; start < following && before != -1; ++start) {
      if (frames[start - 1][before].state.landing == 0) {  // only on the ground is it a jump
        int index = next(start, before, true);
        int frame = start;
        while (index != -1 && frame < last && (frame < jumps[j] || index != routeIndex[frame])) {
          ++frame;
          index = next(frame, index, frame != jumps[j] && route[frame - 1].space);
        }
        if (index != -1) ++window;
      }
      before = next(start, before, false);
    }
    windows.push_back(window);
  }
  return windows;
}

}  // namespace

SolveResult SolveCourse() {
  SolveResult result;
  result.scrollingFrames = ScrollingFrames();
  ResetRun();
  // frames[f] holds the states after run frame f; frame 0 is the start.
  std::vector<std::vector<Node>> frames{{Node{RunnerState(), -1, false, {-1, -1}}}};
  std::vector<int> columns{firstColumn};
  std::vector<int> alive;
  std::vector<int> routeIndex;
  ReachedStates seen;

  for (int frame = 1;; ++frame) {
    std::vector<Node>& current = frames[frame - 1];
    alive.clear();
    for (int i = 0; i < static_cast<int>(current.size()); ++i) {
      PlaceRunner(current[i].state);
      if (!RunnerLost()) alive.push_back(i);
    }
    if (alive.empty()) {
      result.furthestFrame = frame - 1;
      result.furthestColumn = firstColumn;
      int index = 0;
      for (int i = 1; i < static_cast<int>(current.size()); ++i) {
        if (current[i].state.x > current[index].state.x) index = i;
      }
      result.route = ReadRoute(frames, columns, frame - 1, index, routeIndex);
      result.endColumn = ColumnAtScreenX(current[index].state.x + runner.width);
      return result;
    }

    const int courseEnd = ScrollCourse(0);
    columns.push_back(firstColumn);
    std::vector<Node> next;
    next.reserve(2 * alive.size());
    seen.Clear(2 * alive.size());
    for (int i : alive) {
      for (bool space : {false, true}) {
        if (space && frames[frame - 1][i].state.landing != 0) continue;  // Space does nothing
        PlaceRunner(frames[frame - 1][i].state);
        StepRunner(space);
        ++result.statesExplored;
        const State reached = RunnerState();
        int index = seen.FindOrAdd(Key(reached), static_cast<int>(next.size()));
        if (index == -1) {
          index = static_cast<int>(next.size());
          next.push_back(Node{reached, i, space, {-1, -1}});
        }
        frames[frame - 1][i].child[space ? 1 : 0] = index;
      }
    }
    frames.push_back(std::move(next));

    if (courseEnd == -1) {
      // The course has ended: from here on the attempt can no longer be lost.
      result.cleared = true;
      result.furthestFrame = frame;
      result.furthestColumn = firstColumn;
      // Nothing moves the runner right during the run, so the attempt that ends furthest right
      // is the one pushed back least: the cleanest route to show a player.
      const std::vector<Node>& last = frames.back();
      int index = 0;
      for (int i = 1; i < static_cast<int>(last.size()); ++i) {
        if (last[i].state.x > last[index].state.x) index = i;
      }
      result.route = ReadRoute(frames, columns, frame, index, routeIndex);
      for (int f = 1; f <= frame; ++f) {
        if (result.route[f - 1].space) result.spaceFrames.insert(f);
      }
      result.jumpWindows = JumpWindows(frames, result.route, routeIndex);
      if (!result.jumpWindows.empty()) {
        result.tightestWindow =
            *std::min_element(result.jumpWindows.begin(), result.jumpWindows.end());
      }
      return result;
    }
  }
}

std::string DescribeFailure(const SolveResult& result) {
  return "no Space pattern clears this stage: the furthest attempt was lost after run frame " +
         std::to_string(result.furthestFrame) + " of " + std::to_string(result.scrollingFrames) +
         ", with column " + std::to_string(result.furthestColumn) + " of " +
         std::to_string(kCourseColumns) + " at the left edge";
}

}  // namespace solver
