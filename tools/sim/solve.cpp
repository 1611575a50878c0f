#include "sim/solve.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "course/course.h"
#include "run/run.h"

namespace sim {
namespace {

// What of the runner carries over from one run frame to the next. The course's position is the
// same for every attempt in a given frame, so it is not part of the state.
struct Node {
  int x;
  int y;
  int speedY;
  int landing;
  int parent;  // index in the previous frame's layer
  bool space;  // Space held in this frame
};

uint64_t Key(int x, int y, int speedY, int landing) {
  auto field = [](int v) { return static_cast<uint64_t>(static_cast<uint16_t>(v)); };
  return field(x) << 48 | field(y) << 32 | field(speedY) << 16 | field(landing);
}

void PlaceRunner(const Node& node) {
  runner.x = node.x;
  runner.y = node.y;
  runner.speedY = node.speedY;
  runnerLanding = node.landing;
}

}  // namespace

SolveResult SolveCourse() {
  SolveResult result;
  ResetRun();
  std::vector<std::vector<Node>> layers;
  layers.push_back({Node{runner.x, runner.y, runner.speedY, runnerLanding, -1, false}});

  for (int frame = 1;; ++frame) {
    const std::vector<Node>& current = layers.back();
    std::vector<int> alive;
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
    std::vector<Node> next;
    std::unordered_map<uint64_t, int> seen;
    for (int i : alive) {
      for (bool space : {false, true}) {
        if (space && current[i].landing != 0) continue;  // Space does nothing in the air
        PlaceRunner(current[i]);
        StepRunner(space);
        ++result.statesExplored;
        uint64_t key = Key(runner.x, runner.y, runner.speedY, runnerLanding);
        if (seen.emplace(key, static_cast<int>(next.size())).second) {
          next.push_back(Node{runner.x, runner.y, runner.speedY, runnerLanding, i, space});
        }
      }
    }
    layers.push_back(std::move(next));

    if (courseEnd == -1) {
      // The course has ended: from here on the attempt can no longer be lost.
      result.cleared = true;
      result.furthestFrame = frame;
      result.furthestColumn = firstColumn;
      // Nothing moves the runner right during the run, so the attempt that ends furthest right
      // is the one pushed back least: the cleanest route to show a player.
      const std::vector<Node>& last = layers.back();
      int index = 0;
      for (int i = 1; i < static_cast<int>(last.size()); ++i) {
        if (last[i].x > last[index].x) index = i;
      }
      for (int layer = frame; layer >= 1; --layer) {
        const Node& node = layers[layer][index];
        if (node.space) result.spaceFrames.insert(layer);
        index = node.parent;
      }
      return result;
    }
  }
}

std::string DescribeFailure(const SolveResult& result) {
  return "no Space pattern clears this stage: the furthest attempt was lost after run frame " +
         std::to_string(result.furthestFrame) + " of 2832, with column " +
         std::to_string(result.furthestColumn) + " of 300 at the left edge";
}

}  // namespace sim
