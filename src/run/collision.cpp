// The runner against the blocks. Each nearby block is classed by where the runner's centre and
// foot point lie relative to it, and the first matching rule acts.
#include "course/course.h"
#include "run/run.h"

namespace {

constexpr int kBlockWidth = 50;
constexpr int kBlockHeight = 15;
constexpr int kPushBack = 5;

struct Block {
  int bx;
  int by;
};

bool Between(int low, int value, int high) { return low <= value && value <= high; }

bool IsBlock(int column, int cell) { return CourseCodeAt(column, cell) == kBlockCode; }

// The box touches the block; `reachAbove` is how far above the block's bottom edge the runner's
// top may be (30 in the main scan, 0 for the stricter step rule).
bool ReachesAcross(int bx) { return runner.x + runner.width >= bx && runner.x <= bx + kBlockWidth; }

bool Near(const Block& b, int reachAbove) {
  return ReachesAcross(b.bx) && runner.y + runner.height >= b.by &&
         runner.y - reachAbove <= b.by + kBlockHeight;
}

void Land(const Block& b, int& result) {
  runner.y = b.by - runner.height;
  runner.speedY = 0;
  result = 0;
}

void PushBack() { runner.x -= kPushBack; }

void StopRising() {
  if (runner.speedY < 0) runner.speedY = 0;
}

// The main table: the first row whose two conditions hold acts.
void CollideWithBlock(int column, int cell, const Block& b, int& result) {
  const int cx = runner.centerX;
  const int fy = runner.footY;
  const bool blockBehindCentre = Between(b.bx, cx, b.bx + 100);
  const bool blockAhead = Between(b.bx - 50, cx, b.bx);
  if (blockBehindCentre && Between(b.by - 15, fy, b.by)) {
    Land(b, result);
  } else if (blockAhead && Between(b.by - 15, fy, b.by)) {
    // A block ahead at foot level is a step only with a block diagonally below-left of it.
    if (IsBlock(column - 1, cell - 1)) {
      Land(b, result);
    } else {
      PushBack();
    }
  } else if (blockAhead && Between(b.by, fy, b.by + 15)) {
    PushBack();
  } else if (blockAhead && Between(b.by + 15, fy, b.by + 30)) {
    PushBack();
    runner.y = b.by + 15;
    StopRising();
  } else if (blockBehindCentre && fy >= b.by + 15) {
    runner.y = b.by + 45;  // held under the block
    StopRising();
  } else if (Between(b.bx, cx, b.bx + 50) && Between(b.by, fy, b.by + 15)) {
    Land(b, result);
  }
}

// The column just past the scan: a one-cell step ahead is climbed when it has a block
// below-left of it and nothing above it; otherwise it is a wall.
void StepUp(int column, int& result) {
  for (int cell = 0; cell < kCellsPerColumn; ++cell) {
    if (!IsBlock(column, cell)) continue;
    Block b{coursePos[column][cell].x, coursePos[column][cell].y};
    if (!Near(b, 0)) continue;
    if (!Between(b.bx - 50, runner.centerX, b.bx) || !Between(b.by, runner.footY, b.by + 15)) {
      continue;
    }
    if (IsBlock(column - 1, cell - 1) && CourseCodeAt(column, cell + 1) == kEmptyCode) {
      Land(b, result);
    } else {
      PushBack();
    }
  }
}

}  // namespace

int CollideRunner() {
  runner.centerX = runner.x + runner.width / 2;
  runner.footY = runner.y + runner.height - 10;
  int result = 1;

  int column = firstColumn;
  int extraColumn = firstColumn + kScrolledColumns + 1;
  for (; column < firstColumn + kScrolledColumns; ++column) {
    // The cells of a column share one x. When the box doesn't reach across the column, no cell
    // of it is near, nothing in it can move the runner, and the whole column passes unchanged.
    if (!ReachesAcross(coursePos[column][0].x)) continue;
    for (int cell = 0; cell < kCellsPerColumn; ++cell) {
      if (!IsBlock(column, cell)) continue;
      Block b{coursePos[column][cell].x, coursePos[column][cell].y};
      if (!Near(b, 30)) continue;
      CollideWithBlock(column, cell, b, result);
    }
    if (result == 0) {
      extraColumn = column + 1;  // a landing ends the scan after this column
      break;
    }
  }
  StepUp(extraColumn, result);
  return result;
}
