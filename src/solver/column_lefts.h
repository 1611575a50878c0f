// Where the game draws each course column against the course: its screen x plus how far the
// course has moved. The columns do not stand a pitch apart everywhere: each one that enters at the
// right is placed against the column leaving at the left, so the further columns stand closer.
// Shared by the solver, cagerunner-sim and the stage editor's facts.
#pragma once

#include <array>

#include "course/course.h"

namespace solver {

// Each column's left edge, measured once by scrolling a course with the game's own code (the
// game's course positions are put back as they were).
const std::array<int, kCourseColumns>& ColumnLefts();

// The column the game draws at course x: where two overlap, the later one, drawn on top. -1
// left of the course; past its end, the last column.
int ColumnAtCourseX(int x);

}  // namespace solver
