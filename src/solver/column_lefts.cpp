#include "solver/column_lefts.h"

#include <algorithm>

namespace solver {
namespace {

std::array<int, kCourseColumns> MeasureColumnLefts() {
  const int keptFirstColumn = firstColumn;
  static CellPos kept[kCourseColumns][kCellsPerColumn];
  std::copy(&coursePos[0][0], &coursePos[0][0] + kCourseColumns * kCellsPerColumn, &kept[0][0]);

  std::array<int, kCourseColumns> lefts{};
  int measured = 0;  // columns 0 to measured - 1 are known
  LayoutCourse();
  firstColumn = 0;
  int moved = 0;  // pixels the course has moved
  while (true) {
    // A column's place against the course is fixed from the moment it is visible.
    for (; measured < std::min(firstColumn + kScrolledColumns, kCourseColumns); ++measured) {
      lefts[measured] = coursePos[measured][0].x + moved;
    }
    if (measured == kCourseColumns) break;
    MoveCourse();
    moved += kScrollStep;
  }

  std::copy(&kept[0][0], &kept[0][0] + kCourseColumns * kCellsPerColumn, &coursePos[0][0]);
  firstColumn = keptFirstColumn;
  return lefts;
}

}  // namespace

const std::array<int, kCourseColumns>& ColumnLefts() {
  static const std::array<int, kCourseColumns> lefts = MeasureColumnLefts();
  return lefts;
}

int ColumnAtCourseX(int x) {
  const std::array<int, kCourseColumns>& lefts = ColumnLefts();
  // The first column whose left edge is past x, less one.
  return static_cast<int>(std::upper_bound(lefts.begin(), lefts.end(), x) - lefts.begin()) - 1;
}

}  // namespace solver
