#include "sim/solve.h"

#include <cstdint>
#include <vector>

#include "course/course.h"
#include "run/run.h"

namespace sim {
namespace {

// What of the runner carries over from one run frame to the next. The course's position is the
// same for every attempt in a given frame, so it is not part of the state.
struct State {
  int x;
  int y;
  int speedY;
  int landing;
};

// How a state was reached, kept for every frame to read the inputs back at the end.
struct Step {
  int parent;  // index in the previous frame's states
  bool space;  // Space held in this frame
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

}  // namespace

SolveResult SolveCourse() {
  SolveResult result;
  result.scrollingFrames = ScrollingFrames();
  ResetRun();
  // steps[f][i] says how state i of frame f was reached; frame 0 is the start.
  std::vector<std::vector<Step>> steps{{Step{-1, false}}};
  std::vector<State> current{RunnerState()};
  std::vector<State> next;
  std::vector<int> alive;
  ReachedStates seen;

  for (int frame = 1;; ++frame) {
    alive.clear();
    for (int i = 0; i < static_cast<int>(current.size()); ++i) {
      PlaceRunner(current[i]);
      if (!RunnerLost()) alive.push_back(i);
    }
    if (alive.empty()) {
      result.furthestFrame = frame - 1;
      result.furthestColumn = firstColumn;
      return result;
    }

    int courseEnd = ScrollCourse(0);
    next.clear();
    seen.Clear(2 * alive.size());
    std::vector<Step>& reachedBy = steps.emplace_back();
    reachedBy.reserve(2 * alive.size());
    for (int i : alive) {
      for (bool space : {false, true}) {
        if (space && current[i].landing != 0) continue;  // Space does nothing in the air
        PlaceRunner(current[i]);
        StepRunner(space);
        ++result.statesExplored;
        const State reached = RunnerState();
        if (seen.FindOrAdd(Key(reached), static_cast<int>(next.size())) == -1) {
          next.push_back(reached);
          reachedBy.push_back(Step{i, space});
        }
      }
    }
    current.swap(next);

    if (courseEnd == -1) {
      // The course has ended: from here on the attempt can no longer be lost.
      result.cleared = true;
      result.furthestFrame = frame;
      result.furthestColumn = firstColumn;
      // Nothing moves the runner right during the run, so the attempt that ends furthest right
      // is the one pushed back least: the cleanest route to show a player.
      const std::vector<State>& last = current;
      int index = 0;
      for (int i = 1; i < static_cast<int>(last.size()); ++i) {
        if (last[i].x > last[index].x) index = i;
      }
      for (int layer = frame; layer >= 1; --layer) {
        const Step& step = steps[layer][index];
        if (step.space) result.spaceFrames.insert(layer);
        index = step.parent;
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

}  // namespace sim
