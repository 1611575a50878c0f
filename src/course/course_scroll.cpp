// Laying the course out on the screen, scrolling it and drawing its blocks.
#include "course/course.h"

CellPos coursePos[kCourseColumns][kCellsPerColumn] = {};
int firstColumn = 0;
int blockImage = -1;
int blockAnotherImage = -1;

namespace {

void DrawCell(int column, int cell) {
  if (courseCode[column][cell] != kBlockCode) return;
  const int image = ShowsSurface(column, cell) ? blockAnotherImage : blockImage;
  DrawImage(coursePos[column][cell].x, coursePos[column][cell].y, image, 1);
}

void SetColumnX(int column, int x) {
  for (CellPos& pos : coursePos[column]) pos.x = x;
}

// The visible columns moved 5 pixels left, each drawn first when `draw`; -1 once the course has
// ended. The bound follows firstColumn, so a column that enters is moved (and drawn) in the same
// call.
int MoveColumns(bool draw) {
  for (int column = firstColumn; column < firstColumn + kScrolledColumns; ++column) {
    for (int cell = 0; cell < kCellsPerColumn; ++cell) {
      if (draw) DrawCell(column, cell);
      coursePos[column][cell].x -= kScrollStep;
    }
    if (coursePos[column][0].x <= kColumnLeftX) {
      SetColumnX(firstColumn + kScrolledColumns, kEnteringColumnX);
      ++firstColumn;
    }
  }
  return firstColumn == kLastFirstColumn ? -1 : 0;
}

}  // namespace

void LayoutCourse() {
  for (int column = 0; column < kCourseColumns; ++column) {
    for (int cell = 0; cell < kCellsPerColumn; ++cell) {
      coursePos[column][cell] = {kColumnPitch * column, kBottomCellY - kCellPitch * cell};
    }
  }
}

int ScrollCourse(int flag) {
  if (flag != 0) {
    for (int column = firstColumn; column < firstColumn + kDrawOnlyColumns; ++column) {
      for (int cell = 0; cell < kCellsPerColumn; ++cell) DrawCell(column, cell);
    }
    return 0;
  }
  return MoveColumns(true);
}

int MoveCourse() { return MoveColumns(false); }
