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

// The box reaches across the block's column.
bool ReachesAcross(int bx) { return runner.x + runner.width >= bx && runner.x <= bx + kBlockWidth; }

// The box touches the block; `reachAbove` is how far above the block's bottom edge the runner's
// top may be (two block heights in the main scan, 0 for the stricter step rule).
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

// The main table: the first row whose two conditions hold acts. The block spans bx..bx + W and
// by..by + H (W, H: a block's width and height); cx is the runner's centre, fy its foot point.
void CollideWithBlock(int column, int cell, const Block& b, int& result) {
  constexpr int W = kBlockWidth;
  constexpr int H = kBlockHeight;
  const int cx = runner.centerX;
  const int fy = runner.footY;
  const bool blockBehindCentre = Between(b.bx, cx, b.bx + 2 * W);
  const bool blockAhead = Between(b.bx - W, cx, b.bx);
  if (blockBehindCentre && Between(b.by - H, fy, b.by)) {
    // Row 1: the foot on or just above the top of a block under or behind the centre.
    Land(b, result);
  } else if (blockAhead && Between(b.by - H, fy, b.by)) {
    // Row 2: a block ahead at foot level is a step only with a block diagonally below-left of it.
    if (IsBlock(column - 1, cell - 1)) {
      Land(b, result);
    } else {
      PushBack();
    }
  } else if (blockAhead && Between(b.by, fy, b.by + H)) {
    // Row 3: the foot inside a block ahead: a wall.
    PushBack();
  } else if (blockAhead && Between(b.by + H, fy, b.by + 2 * H)) {
    // Row 4: the head under a block ahead: a wall, and no rising through it.
    PushBack();
    runner.y = b.by + H;
    StopRising();
  } else if (blockBehindCentre && fy >= b.by + H) {
    // Row 5: below a block behind the centre: held under it.
    runner.y = b.by + 3 * H;
    StopRising();
  } else if (Between(b.bx, cx, b.bx + W) && Between(b.by, fy, b.by + H)) {
    // Row 6: the foot sunk into a block under the centre: lifted onto it.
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
    if (!Between(b.bx - kBlockWidth, runner.centerX, b.bx) ||
        !Between(b.by, runner.footY, b.by + kBlockHeight)) {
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
      if (!Near(b, 2 * kBlockHeight)) continue;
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
