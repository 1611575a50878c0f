// The course: the grid read from a stage file, the cells' screen positions and the scrolling.
#pragma once

#include "kit/kit.h"

constexpr int kCourseColumns = 300;
constexpr int kCellsPerColumn = 30;
constexpr int kColumnPitch = 50;       // pixels between neighbouring columns
constexpr int kCellPitch = 15;         // pixels between neighbouring cells of a column
constexpr int kBottomCellY = 465;      // y of cell 0, whose row ends at the bottom of the screen
constexpr int kScrollStep = 5;         // pixels the course moves per scrolling call
constexpr int kColumnLeftX = -50;      // a column leaves once its x is this or less
constexpr int kEnteringColumnX = 700;  // x given to a column as it enters at the right
constexpr int kScrolledColumns = 15;   // columns moved and drawn per scrolling call
constexpr int kDrawOnlyColumns = 14;   // columns drawn per draw-only call
constexpr int kLastFirstColumn = kCourseColumns - kScrolledColumns;  // 285: the end of the course

constexpr int kBlockCode = 1;
constexpr int kEmptyCode = 0;

// Cell codes, [column][cell], cell 0 at the bottom. 1 is a block; anything else is open space.
extern int courseCode[kCourseColumns][kCellsPerColumn];

// Top-left corner at which a cell's block is drawn.
struct CellPos {
  int x;
  int y;
};
extern CellPos coursePos[kCourseColumns][kCellsPerColumn];
// The leftmost visible column.
extern int firstColumn;

// Block pictures: a covered block, and a surface block (nothing above it).
extern int blockImage;
extern int blockAnotherImage;

// Reads 9000 characters from an open stage file into courseCode, column after column.
void ReadCourseFile(int file);
// The code of a cell; every cell outside the grid reads as 0, open space.
inline int CourseCodeAt(int column, int cell) {
  if (column < 0 || column >= kCourseColumns || cell < 0 || cell >= kCellsPerColumn) {
    return kEmptyCode;
  }
  return courseCode[column][cell];
}
// Whether the block in a cell shows its grassy surface: the cell above it is open space (above the
// top cell there is nothing). A block under anything else is covered.
inline bool ShowsSurface(int column, int cell) {
  return CourseCodeAt(column, cell + 1) == kEmptyCode;
}
// Gives every cell its starting screen position.
void LayoutCourse();
// 0: draws the visible columns and moves them 5 pixels left; -1 once the course has ended.
// Any other flag: draws the last view without moving anything; always 0.
int ScrollCourse(int flag);
// What ScrollCourse(0) does to the course, without drawing it (for runs nobody watches).
int MoveCourse();
