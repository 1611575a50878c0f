#include "solver/solve.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "course/course.h"
#include "run/run.h"
#include "solver/column_lefts.h"

namespace solver {
namespace {

// What of the runner carries over from one run frame to the next. The course's position is the
// same for every attempt in a given frame, so it is not part of the state.
// Every field fits 16 bits while the runner is in play (it is lost below the screen or past its
// left edge), which halves the memory of a search.
struct State {
  int16_t x;
  int16_t y;
  int16_t speedY;
  int16_t landing;
};

// One state of one frame: how it was reached (kept to read the inputs back at the end) and what
// it leads to in the next frame (kept to tell the states from which the stage can still be
// cleared). A search holds millions, so a node is kept small: whether Space was held in the frame
// that reached it is not stored but read from its parent (SpaceHeld).
struct Node {
  State state;
  int parent;    // index in the previous frame's nodes
  int child[2];  // index in the next frame's nodes without Space and with it; -1: lost, or
                 // Space does nothing (in the air)
};

// Whether Space was held in the frame that reached node `index` of `frame`. Its parent tries
// without Space first, so a node its parent reaches without Space was reached that way.
bool SpaceHeld(const std::vector<std::vector<Node>>& frames, int frame, int index) {
  const Node& node = frames[frame][index];
  return frames[frame - 1][node.parent].child[0] != index;
}

uint64_t Key(const State& s) {
  auto field = [](int v) { return static_cast<uint64_t>(static_cast<uint16_t>(v)); };
  return field(s.x) << 48 | field(s.y) << 32 | field(s.speedY) << 16 | field(s.landing);
}

// The states already reached in this frame, by key: open addressing in one flat table that is
// reused from frame to frame, because a node-based map costs an allocation per state.
// Emptying it empties only the slots taken (a frame fills a few of many thousand).
class ReachedStates {
 public:
  void Clear(std::size_t expected) {
    std::size_t size = 64;
    while (size < 2 * expected) size *= 2;
    if (size > slots_.size()) {
      slots_.assign(size, Slot{0, -1});
    } else {
      for (std::size_t at : taken_) slots_[at].index = -1;
    }
    taken_.clear();
  }
  // The index already given to `key`, or -1 after recording `index` for it.
  int FindOrAdd(uint64_t key, int index) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = (key * 0x9E3779B97F4A7C15ull) >> 20 & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.index == -1) {
        slot = Slot{key, index};
        taken_.push_back(at);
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
  std::vector<std::size_t> taken_;
};

void PlaceRunner(const State& state) {
  runner.x = state.x;
  runner.y = state.y;
  runner.speedY = state.speedY;
  runnerLanding = state.landing;
}

State RunnerState() {
  auto field = [](int v) { return static_cast<int16_t>(v); };
  return State{field(runner.x), field(runner.y), field(runner.speedY), field(runnerLanding)};
}

// What one step does from a state, kept while the leftmost visible column stays the same. Until
// it changes the course only moves left, all of it alike, so a state whose x stands in the same
// place against the course (its x less the leftmost column's) meets the same blocks in the same
// places and ends in the same place against them: most states of a frame are those of the frame
// before, pushed back once more. The step is the game's own, taken once for each.
class StepMemo {
 public:
  void Forget() {
    column_ = -1;
    if (slots_.empty()) slots_.assign(1 << 14, Slot{0, kEmpty});
    for (std::size_t at : taken_) slots_[at].result = kEmpty;
    taken_.clear();
  }
  // The state after one step from `state` with Space held or not, the course as it stands now.
  State Step(const State& state, bool space) {
    const int left = coursePos[firstColumn][0].x;
    if (firstColumn != column_) {
      Forget();
      column_ = firstColumn;
    }
    State against = state;
    against.x = static_cast<int16_t>(state.x - left);
    against.landing = static_cast<int16_t>(state.landing * 2 + (space ? 1 : 0));
    const uint64_t key = Key(against);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = (key * 0x9E3779B97F4A7C15ull) >> 20 & mask;
    for (; slots_[at].result != kEmpty; at = (at + 1) & mask) {
      if (slots_[at].key == key) return Placed(slots_[at].result, left);
    }
    PlaceRunner(state);
    StepRunner(space);
    State reached = RunnerState();
    if (taken_.size() < slots_.size() / 2) {  // a full table just stops learning
      reached.x = static_cast<int16_t>(reached.x - left);
      slots_[at] = Slot{key, Key(reached)};
      taken_.push_back(at);
      reached.x = static_cast<int16_t>(reached.x + left);
    }
    return reached;
  }

 private:
  static constexpr uint64_t kEmpty = ~0ull;  // no state has every field -1
  static State Placed(uint64_t packed, int left) {
    auto field = [packed](int shift) { return static_cast<int16_t>(packed >> shift & 0xFFFF); };
    return State{static_cast<int16_t>(field(48) + left), field(32), field(16), field(0)};
  }
  struct Slot {
    uint64_t key;
    uint64_t result;
  };
  std::vector<Slot> slots_;
  std::vector<std::size_t> taken_;
  int column_ = -1;
};

// The course column whose cells span screen x `px` now, among the visible ones; clamped to the
// course.
int ColumnAtScreenX(int px) {
  for (int column = firstColumn; column < firstColumn + kScrolledColumns; ++column) {
    if (column < kCourseColumns && px < coursePos[column][0].x + kColumnPitch) return column;
  }
  return std::min(firstColumn + kScrolledColumns, kCourseColumns - 1);
}

// The states of `current` the runner is not lost in, by index.
void AliveStates(const std::vector<Node>& current, std::vector<int>& alive) {
  alive.clear();
  for (int i = 0; i < static_cast<int>(current.size()); ++i) {
    PlaceRunner(current[i].state);
    if (!RunnerLost()) alive.push_back(i);
  }
}

// Where an attempt whose states are all lost ended: the column at the front of the runner that
// got furthest right.
int EndColumn(const std::vector<Node>& lost) {
  int index = 0;
  for (int i = 1; i < static_cast<int>(lost.size()); ++i) {
    if (lost[i].state.x > lost[index].state.x) index = i;
  }
  return ColumnAtScreenX(lost[index].state.x + runner.width);
}

// One run frame (the course already moved for it) from the `alive` states of `current`: each
// stepped without Space and, on the ground, with it; the states reached, those that coincide
// merged, into `next`, and where each step led into `current`'s children.
void StepStates(std::vector<Node>& current, const std::vector<int>& alive, StepMemo& steps,
                ReachedStates& seen, std::vector<Node>& next, long& explored) {
  next.clear();
  seen.Clear(2 * alive.size());
  for (int i : alive) {
    for (bool space : {false, true}) {
      if (space && current[i].state.landing != 0) continue;  // Space does nothing in the air
      ++explored;
      const State reached = steps.Step(current[i].state, space);
      int index = seen.FindOrAdd(Key(reached), static_cast<int>(next.size()));
      if (index == -1) {
        index = static_cast<int>(next.size());
        next.push_back(Node{reached, i, {-1, -1}});
      }
      current[i].child[space ? 1 : 0] = index;
    }
  }
}

// Reads the route ending in node `index` of `frames[last]` back to the start.
std::vector<RouteFrame> ReadRoute(const std::vector<std::vector<Node>>& frames,
                                  const std::vector<int>& columns, const std::vector<int>& scrolls,
                                  int last, int index, std::vector<int>& routeIndex) {
  std::vector<RouteFrame> route(last);
  routeIndex.assign(last + 1, 0);
  for (int frame = last; frame >= 1; --frame) {
    const Node& node = frames[frame][index];
    route[frame - 1] = RouteFrame{node.state.x,
                                  node.state.y,
                                  columns[frame],
                                  scrolls[frame],
                                  SpaceHeld(frames, frame, index),
                                  node.state.speedY,
                                  node.state.landing};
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
                             const std::vector<int>& routeIndex,
                             std::vector<std::pair<int, int>>& spans) {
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
  // Whether the attempt in state `index` after `frame`, given the route's inputs from then on,
  // clears the stage (meeting the route is clearing it). The attempts of neighbouring starts
  // soon share their states, so each state's answer is kept: the walks together visit each state
  // once instead of once per start.
  std::vector<std::vector<int8_t>> known(last + 1);  // per frame and state: -1 not yet, 0 or 1
  std::vector<std::pair<int, int>> walked;
  auto clears = [&](int frame, int index) {
    walked.clear();
    bool answer = false;
    while (index != -1) {
      std::vector<int8_t>& here = known[frame];
      if (here.empty()) here.assign(frames[frame].size(), -1);
      if (here[index] != -1) {
        answer = here[index] == 1;
        break;
      }
      walked.emplace_back(frame, index);
      if (frame == last || index == routeIndex[frame]) {
        answer = true;
        break;
      }
      ++frame;
      index = next(frame, index, route[frame - 1].space);
    }
    for (const auto& [f, i] : walked) known[f][i] = answer ? 1 : 0;
    return answer;
  };
  std::vector<int> windows;
  for (size_t j = 0; j < jumps.size(); ++j) {
    const int previous = j == 0 ? 0 : jumps[j - 1];
    const int following = j + 1 == jumps.size() ? last + 1 : jumps[j + 1];
    int window = 0;
    std::pair<int, int> span{0, 0};
    // The state before `start` on the route without this jump: the runner holds no Space.
    int before = routeIndex[previous];
    for (int start = previous + 1; start < following && before != -1; ++start) {
      if (frames[start - 1][before].state.landing == 0) {  // only on the ground is it a jump
        int index = next(start, before, true);
        int frame = start;
        // Up to the route's own jump (which this attempt makes earlier) no Space is held; from
        // there on the route's inputs are.
        while (index != -1 && frame < jumps[j]) {
          ++frame;
          index = next(frame, index, false);
        }
        if (index != -1 && clears(frame, index)) {
          if (window++ == 0) span.first = start;
          span.second = start;
        }
      }
      before = next(start, before, false);
    }
    windows.push_back(window);
    spans.push_back(span);
  }
  return windows;
}

// A course as the search saw it.
using CourseCodes = std::array<std::array<int, kCellsPerColumn>, kCourseColumns>;

CourseCodes LoadedCourse() {
  CourseCodes codes;
  for (int column = 0; column < kCourseColumns; ++column) {
    for (int cell = 0; cell < kCellsPerColumn; ++cell)
      codes[column][cell] = courseCode[column][cell];
  }
  return codes;
}

// The columns one run frame's collision may read, with firstColumn at `first`, as the collision
// declares them.
int FirstColumnRead(int first) { return first - kCollisionColumnsBefore; }
int LastColumnRead(int first) { return first + kCollisionColumnsAfter; }

}  // namespace

struct Search::Data {
  // The last finished search: frames[f] holds the states after run frame f (0 is the start),
  // up to the last frame any attempt reached.
  std::vector<std::vector<Node>> frames;
  CourseCodes course{};
  bool cleared = false;
  int endColumn = 0;
  bool valid = false;
  long statesExplored = 0;
  int revision = 0;

  // firstColumn and how far the course has moved in each run frame, and how many frames scroll:
  // the same for every course.
  std::vector<int> columns;
  std::vector<int> scrolls;
  int scrollingFrames = 0;

  // The search under way: the states of frames start - 1 onwards.
  CourseCodes searching{};
  int start = 1;
  int frame = 1;  // the next frame to search
  int changedFirst = 0;
  int changedLast = -1;  // the columns changed since the last finished search; none when below
  std::vector<std::vector<Node>> work;
  bool done = true;
  long explored = 0;
  ReachedStates seen;
  StepMemo steps;
  std::vector<int> alive;
  std::vector<Node> reached;  // the nodes of the frame being searched

  // The frames from `start` - 1 to the end of `work` replace those of the last search.
  void Keep(bool endsCleared, bool keepTail) {
    const size_t from = static_cast<size_t>(start - 1);
    if (keepTail) {
      // The states of the last frame searched equal the old ones: so does everything after.
      std::vector<Node>& last = work.back();
      const std::vector<Node>& old = frames[from + work.size() - 1];
      for (size_t i = 0; i < last.size(); ++i) {
        last[i].child[0] = old[i].child[0];
        last[i].child[1] = old[i].child[1];
      }
      for (size_t k = 0; k < work.size(); ++k) frames[from + k] = std::move(work[k]);
    } else {
      frames.resize(from);
      for (auto& f : work) frames.push_back(std::move(f));
      cleared = endsCleared;
    }
    work.clear();
    course = searching;
    valid = true;
    statesExplored = explored;
    done = true;
    ++revision;
  }

  bool SameStates(const std::vector<Node>& a, const std::vector<Node>& b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (Key(a[i].state) != Key(b[i].state)) return false;
    }
    return true;
  }
};

Search::Search() : data_(std::make_unique<Data>()) {
  Data& d = *data_;
  ResetRun();
  auto keep = [&d] {
    d.columns.push_back(firstColumn);
    d.scrolls.push_back(ColumnLefts()[firstColumn] - coursePos[firstColumn][0].x);
  };
  keep();
  while (true) {
    const int courseEnd = MoveCourse();
    keep();
    if (courseEnd == -1) break;
  }
  d.scrollingFrames = static_cast<int>(d.columns.size()) - 1;
}

Search::~Search() = default;

void Search::Start() {
  Data& d = *data_;
  d.steps.Forget();  // another course
  d.searching = LoadedCourse();
  d.work.clear();
  d.explored = 0;
  d.done = false;
  d.start = 1;
  d.changedLast = -1;
  if (d.valid) {
    d.changedFirst = kCourseColumns;
    for (int column = 0; column < kCourseColumns; ++column) {
      if (d.searching[column] != d.course[column]) {
        d.changedFirst = std::min(d.changedFirst, column);
        d.changedLast = column;
      }
    }
    if (d.changedLast == -1) {
      d.done = true;  // the same course
      return;
    }
    // Frames before the first one that can read a changed column are as they were.
    const int searched = static_cast<int>(d.frames.size()) - 1;
    while (d.start <= searched && LastColumnRead(d.columns[d.start]) < d.changedFirst) ++d.start;
    if (d.start > searched) {
      d.course = d.searching;  // every attempt was lost before reaching the change
      d.done = true;
      return;
    }
  }
  d.work.push_back(d.start == 1 ? std::vector<Node>{Node{State{}, -1, {-1, -1}}}
                                : d.frames[d.start - 1]);
  if (d.start == 1) {
    ResetRun();
    d.work[0][0].state = RunnerState();
  } else {
    for (Node& node : d.work[0]) node.child[0] = node.child[1] = -1;
  }
  // The course's scrolling as it stood after frame start - 1.
  ResetRun();
  for (int f = 1; f < d.start; ++f) MoveCourse();
  d.frame = d.start;
}

bool Search::Advance(int frames) {
  Data& d = *data_;
  for (int n = 0; n < frames && !d.done; ++n) {
    const int frame = d.frame++;
    std::vector<Node>& current = d.work.back();
    AliveStates(current, d.alive);
    if (d.alive.empty()) {
      d.endColumn = EndColumn(current);
      d.Keep(false, false);
      break;
    }

    const int courseEnd = MoveCourse();
    // Filled in a buffer kept from frame to frame, then kept at its exact size: a frame's nodes
    // are fewer than its steps, and a whole search holds thousands of frames.
    StepStates(current, d.alive, d.steps, d.seen, d.reached, d.explored);
    d.work.emplace_back(d.reached.begin(), d.reached.end());

    if (courseEnd == -1) {
      // The course has ended: from here on the attempt can no longer be lost.
      d.Keep(true, false);
    } else if (d.changedLast != -1 && frame < static_cast<int>(d.frames.size()) &&
               FirstColumnRead(d.columns[frame]) > d.changedLast &&
               d.SameStates(d.work.back(), d.frames[frame])) {
      d.Keep(d.cleared, true);
    }
  }
  return d.done;
}

int Search::FramesSearched() const { return data_->frame - data_->start; }

int Search::Revision() const { return data_->revision; }

SolveResult Search::Result() const {
  const Data& d = *data_;
  SolveResult result;
  result.scrollingFrames = d.scrollingFrames;
  result.statesExplored = d.statesExplored;
  result.cleared = d.cleared;
  const int last = static_cast<int>(d.frames.size()) - 1;
  result.furthestFrame = last;
  result.furthestColumn = d.columns[last];
  // Nothing moves the runner right during the run, so the attempt that ends furthest right is
  // the one pushed back least: the cleanest route to show a player.
  const std::vector<Node>& end = d.frames[last];
  int index = 0;
  for (int i = 1; i < static_cast<int>(end.size()); ++i) {
    if (end[i].state.x > end[index].state.x) index = i;
  }
  std::vector<int> routeIndex;
  result.route = ReadRoute(d.frames, d.columns, d.scrolls, last, index, routeIndex);
  if (!result.cleared) {
    result.endColumn = d.endColumn;
    return result;
  }
  for (int f = 1; f <= last; ++f) {
    if (result.route[f - 1].space) result.spaceFrames.insert(f);
  }
  result.jumpWindows = JumpWindows(d.frames, result.route, routeIndex, result.jumpWindowSpans);
  if (!result.jumpWindows.empty()) {
    result.tightestWindow = *std::min_element(result.jumpWindows.begin(), result.jumpWindows.end());
  }
  return result;
}

SolveResult SolveCourse() {
  Search search;
  search.Start();
  while (!search.Advance(1 << 20)) {
  }
  return search.Result();
}

QuickVerdict QuickCheck(int width) {
  StepMemo steps;
  steps.Forget();
  ReachedStates seen;
  std::vector<Node> current;
  std::vector<Node> next;
  std::vector<int> alive;
  long explored = 0;
  bool whole = true;  // no state has been left out so far
  ResetRun();
  current.push_back(Node{RunnerState(), -1, {-1, -1}});
  while (true) {
    AliveStates(current, alive);
    if (alive.empty()) return whole ? QuickVerdict::kNotCleared : QuickVerdict::kUnknown;
    const int courseEnd = MoveCourse();
    StepStates(current, alive, steps, seen, next, explored);
    if (courseEnd == -1) return QuickVerdict::kCleared;
    if (static_cast<int>(next.size()) > width) {
      // Those pushed back least go on; among as far right, the order of the keys (the same on
      // every machine).
      std::nth_element(next.begin(), next.begin() + width, next.end(),
                       [](const Node& a, const Node& b) {
                         if (a.state.x != b.state.x) return a.state.x > b.state.x;
                         return Key(a.state) < Key(b.state);
                       });
      next.resize(static_cast<size_t>(width));
      whole = false;
    }
    std::swap(current, next);
  }
}

ColumnStart StartAtColumn(const SolveResult& result, int column) {
  // The course column the game draws under the front of the runner's box.
  auto frontColumn = [](int x, int scrollX) {
    return ColumnAtCourseX(x + scrollX + kRunnerStart.width - 1);
  };
  ColumnStart start;
  start.furthestColumn = frontColumn(kRunnerStart.x, 0);
  if (column <= start.furthestColumn) {
    start.reached = true;
    return start;
  }
  // The frame in which the course ends leaves the run phase: a run cannot go on from after it.
  const int last = std::min(static_cast<int>(result.route.size()), result.scrollingFrames - 1);
  for (int frame = 1; frame <= last; ++frame) {
    const RouteFrame& at = result.route[frame - 1];
    const int front = frontColumn(at.x, at.scrollX);
    start.furthestColumn = std::max(start.furthestColumn, front);
    if (front >= column) {
      start.reached = true;
      start.moment = RunMoment{frame, at.x, at.y, at.speedY, at.landing};
      return start;
    }
  }
  return start;
}

std::string DescribeFailure(const SolveResult& result) {
  return "no Space pattern clears this stage: the furthest attempt was lost after run frame " +
         std::to_string(result.furthestFrame) + " of " + std::to_string(result.scrollingFrames) +
         ", with column " + std::to_string(result.furthestColumn) + " of " +
         std::to_string(kCourseColumns) + " at the left edge";
}

}  // namespace solver
