// The course on the scripted kit: the stage file reader, the grid's neighbour reads, the layout,
// the scrolling and which block picture each cell gets.
#include "course/course.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace cage_test {
namespace {

using ::testing::ElementsAreArray;

// The two numbers must differ, since the recorded handle is how the tests tell which picture a
// cell was given.
constexpr int kCovered = 71;  // stand-ins for the two block pictures
constexpr int kSurface = 72;

// Loops by reference so that the game's own grid is overwritten in place. A cell the reader
// skipped would then keep `code`.
void FillGrid(int code) {
  for (auto& column : courseCode) std::fill(std::begin(column), std::end(column), code);
}

// --- the stage file reader -----------------------------------------------------------------------

std::string CrLfLines() {
  std::string bytes;
  for (int line = 0; line < 300; ++line) bytes += "1" + std::string(29, '0') + "\r\n";
  return bytes;
}

std::string Digits9000() {
  std::string bytes(9000, '0');
  // The pattern repeats every 11 digits, which shares no factor with the 30 cells of a column, so
  // neighbouring columns differ and a shifted or transposed grid is caught. The first four digits
  // are 1, 0, 0, 1.
  for (int n = 0; n < 9000; ++n) bytes[n] = (n * 37) % 11 < 4 ? '1' : '0';
  return bytes;
}

class CourseFileTest : public GameTest {};

// A cell's code is its byte, read as signed, minus 48: '1' gives 1 and CR (13) gives -35. Past the
// end of the file the read gives -1, hence -49 in every cell left over.
TEST_F(CourseFileTest, EveryFileGivesAFullGrid) {
  struct Case {
    const char* name;
    std::string bytes;
    std::function<int(int column, int cell)> expected;
  };
  // Declared before the cases because the first lambda holds a reference to it.
  const std::string digits = Digits9000();
  const Case cases[] = {
      {"9000 digits, one per cell, column after column", digits,
       [&](int column, int cell) { return digits[30 * column + cell] == '1' ? 1 : 0; }},
      {"an empty file", "", [](int, int) { return -49; }},
      {"30 ones: column 0 a wall", std::string(30, '1'),
       [](int column, int) { return column == 0 ? 1 : -49; }},
      {"CR LF lines: two cells per break, the rest shifted", CrLfLines(),
       [](int column, int cell) {
         // 30 * column + cell is the byte's place in the file, and the remainder by 32 its place
         // in the line. Column 1, cell 0 is byte 30, the CR; cell 2 is byte 32, the next line's
         // '1'.
         const int inLine = (30 * column + cell) % 32;
         return inLine == 0 ? 1 : inLine == 30 ? -35 : inLine == 31 ? -38 : 0;
       }},
      {"byte 255 and the end of the file",
       "\xff"
       "1",
       [](int column, int cell) { return column == 0 && cell == 1 ? 1 : -49; }},
      {"bytes from 128 up", "\x80\xfe\x7f",
       [](int column, int cell) {
         // 0x80 is -128 as a signed byte, giving -176, and 0xfe is -2, giving -50. 0x7f stays 127
         // and gives 79. Byte 0xff would be -1, the same as the end of the file.
         if (column != 0 || cell > 2) return -49;
         return cell == 0 ? -176 : cell == 1 ? -50 : 79;
       }},
      {"more than 9000 bytes", std::string(9000, '0') + std::string(700, '1'),
       [](int, int) { return 0; }},
      {"a 2 above a block", "12" + std::string(8998, '0'),
       [](int column, int cell) { return column == 0 && cell < 2 ? cell + 1 : 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillGrid(99);  // the reader writes every cell
    ReadCourse(c.bytes);
    int wrong = 0;
    for (int column = 0; column < kCourseColumns; ++column) {
      for (int cell = 0; cell < kCellsPerColumn; ++cell) {
        // The count goes up only on a mismatch, because && skips the right side otherwise. Five
        // mismatches are printed in full, and the rest still count towards the total below.
        if (courseCode[column][cell] != c.expected(column, cell) && wrong++ < 5) {
          ADD_FAILURE() << "column " << column << " cell " << cell << ": "
                        << courseCode[column][cell] << ", expected " << c.expected(column, cell);
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(CourseFileTest, LineBreaksShiftTheCellsAfterThemByTwo) {
  ReadCourse(CrLfLines());
  EXPECT_EQ(courseCode[0][0], 1);
  EXPECT_EQ(courseCode[0][29], 0);
  EXPECT_EQ(courseCode[1][0], -35);
  EXPECT_EQ(courseCode[1][1], -38);
  EXPECT_EQ(courseCode[1][2], 1);  // the second line's first character
  EXPECT_EQ(courseCode[2][4], 1);  // the third line's
}

// The two bytes after the 9000 differ from each other and from '0', so the next read shows a
// reader that stopped early ('0') or went one too far ('7').
TEST_F(CourseFileTest, ReadsExactly9000Bytes) {
  WriteDataFile("long.txt", std::string(9000, '0') + "17");
  const int file = OpenReadFile("long.txt", 0);
  ReadCourseFile(file);
  EXPECT_EQ(ReadFileChar(file), '1');
  CloseReadFile(file);
}

// -48 is what a read result of 0 becomes, unlike the -49 of a file that has ended.
TEST_F(CourseFileTest, AnUnknownHandleGivesOpenSpaceEverywhere) {
  ReadCourseFile(12345);
  for (const auto& column : courseCode) EXPECT_THAT(column, ::testing::Each(-48));
}

// With a block in every cell, a 0 can only come from the bounds check. Without it, cell 30 of
// column 0 would land on column 1, cell 0 in memory and read 1.
TEST_F(CourseFileTest, CellsOutsideTheGridReadAsOpenSpace) {
  ReadCourse(std::string(9000, '1'));
  struct Cell {
    int column, cell, code;
  };
  for (const Cell& c : {Cell{0, 0, 1}, Cell{299, 29, 1}, Cell{150, 15, 1}, Cell{-1, 0, 0},
                        Cell{-1, -1, 0}, Cell{0, -1, 0}, Cell{0, 30, 0}, Cell{299, 30, 0},
                        Cell{300, 0, 0}, Cell{301, 29, 0}, Cell{301, 30, 0}}) {
    EXPECT_EQ(CourseCodeAt(c.column, c.cell), c.code)
        << "column " << c.column << " cell " << c.cell;
  }
}

// --- layout and scrolling ------------------------------------------------------------------------

class CourseScrollTest : public GameTest {
 protected:
  // Scrolling starts from the laid out positions and from firstColumn, so both are set afresh
  // here, after the course is read.
  void StartCourse(const std::string& bytes) {
    ReadCourse(bytes);
    blockImage = kCovered;
    blockAnotherImage = kSurface;
    LayoutCourse();
    firstColumn = 0;
  }
  // The x of every cell of `column`, which must all agree.
  int ColumnX(int column) {
    // A disagreeing cell fails the test without stopping it, and the bottom cell's x is returned.
    for (const CellPos& pos : coursePos[column]) EXPECT_EQ(pos.x, coursePos[column][0].x);
    return coursePos[column][0].x;
  }
  std::vector<std::string> Draws() { return Kit().CallStrings({"DrawImage"}); }
};

// The casts are there because an int variable may not narrow to double inside braces.
std::string Draw(int x, int y, int image) {
  return Call("DrawImage", {double(x), double(y), double(image), 1});
}

TEST_F(CourseScrollTest, LayoutPutsColumns50ApartAndCells15Apart) {
  LayoutCourse();
  struct Cell {
    int column, cell, x, y;
  };
  // x is 50 * column and y is 465 - 15 * cell, so cell 0 is the bottom one: cell 29 stands at 465
  // - 435 = 30.
  for (const Cell& c : {Cell{0, 0, 0, 465}, Cell{0, 29, 0, 30}, Cell{1, 0, 50, 465},
                        Cell{1, 1, 50, 450}, Cell{150, 10, 7500, 315}, Cell{299, 29, 14950, 30}}) {
    EXPECT_EQ(coursePos[c.column][c.cell].x, c.x) << c.column << "," << c.cell;
    EXPECT_EQ(coursePos[c.column][c.cell].y, c.y) << c.column << "," << c.cell;
  }
}

// Drawing comes before moving: the draws show the layout's positions, and only afterwards do the
// 15 columns stand 5 pixels further left. Column 15 is not touched yet.
TEST_F(CourseScrollTest, TheFirstCallDrawsFifteenColumnsThenMovesThem) {
  StartCourse(CourseBuilder().Floor(1).Bytes());
  EXPECT_EQ(ScrollCourse(0), 0);
  EXPECT_EQ(firstColumn, 0);
  std::vector<std::string> expected;
  for (int column = 0; column < 15; ++column) expected.push_back(Draw(50 * column, 465, kSurface));
  EXPECT_THAT(Draws(), ElementsAreArray(expected));
  for (int column = 0; column < 15; ++column) EXPECT_EQ(ColumnX(column), 50 * column - 5);
  EXPECT_EQ(ColumnX(15), 750);
  for (int cell = 0; cell < 30; ++cell) EXPECT_EQ(coursePos[7][cell].y, 465 - 15 * cell);
}

// Column 0 leaves on reaching -50. Column 15 is then placed at 700, drawn and moved to 695 in the
// same call, which leaves it 45 pixels from column 14 at 650 instead of 50.
TEST_F(CourseScrollTest, TheTenthCallRetiresColumnZeroAndBringsColumnFifteenInAt700) {
  StartCourse(CourseBuilder().Floor(1).Bytes());
  for (int call = 1; call <= 9; ++call) ASSERT_EQ(ScrollCourse(0), 0);
  EXPECT_EQ(ColumnX(0), -45);
  Kit().ClearCalls();

  EXPECT_EQ(ScrollCourse(0), 0);
  EXPECT_EQ(firstColumn, 1);
  std::vector<std::string> expected;
  for (int column = 0; column < 15; ++column) {
    expected.push_back(Draw(50 * column - 45, 465, kSurface));
  }
  expected.push_back(Draw(700, 465, kSurface));  // the entering column, in the same call
  EXPECT_THAT(Draws(), ElementsAreArray(expected));
  EXPECT_EQ(ColumnX(0), -50);
  EXPECT_EQ(ColumnX(14), 650);
  EXPECT_EQ(ColumnX(15), 695);
  EXPECT_EQ(ColumnX(16), 800);
}

TEST_F(CourseScrollTest, TheCourseEndsAtThe2832ndCallWithColumns285To299InView) {
  // Empty columns move and leave like any other.
  StartCourse(CourseBuilder().Floor(1).Pit(0, 150).Bytes());
  // The walk is checked by firstColumn and the result alone, so its draws need not be kept.
  Kit().SetRecording(false);
  // Column j leaves 10 calls after the one before it, or 9 after it when it entered beside its
  // neighbour at 45 pixels (j = 15, 30, ...).
  std::vector<int> leavingCall(285);
  // `call` is the running total. Column 0 leaves at call 10, column 14 at 150 and column 15 at
  // 159. The 18 shorter steps bring column 284 to 2850 - 18 = 2832.
  for (int j = 0, call = 0; j < 285; ++j) leavingCall[j] = call += j > 0 && j % 15 == 0 ? 9 : 10;

  for (int call = 1; call <= 2832; ++call) {
    // Counts the columns that have left by this call, the current one included: 0 at call 9, 1 at
    // call 10.
    const int expectedFirst = static_cast<int>(
        std::upper_bound(leavingCall.begin(), leavingCall.end(), call) - leavingCall.begin());
    const int result = ScrollCourse(0);
    ASSERT_EQ(firstColumn, expectedFirst) << "call " << call;
    ASSERT_EQ(result, call == 2832 ? -1 : 0) << "call " << call;
  }
  // Column 285 is one of those that entered 45 pixels behind its neighbour, so it stands at -5
  // when column 284 reaches -50. Column 299 has just entered, at 695.
  for (int column = 285; column < 300; ++column) {
    EXPECT_EQ(ColumnX(column), -5 + 50 * (column - 285)) << "column " << column;
  }

  // The closing phase's view: columns 285 to 298, drawn where they stand, again and again.
  Kit().SetRecording(true);
  CellPos before[kCourseColumns][kCellsPerColumn];
  // The whole grid is compared, so a move of a column outside the view would show too.
  std::memcpy(before, coursePos, sizeof before);
  std::vector<std::string> expected;
  for (int column = 285; column < 299; ++column) {
    expected.push_back(Draw(-5 + 50 * (column - 285), 465, kSurface));
  }
  for (int repeat = 0; repeat < 2; ++repeat) {
    Kit().ClearCalls();
    // The draw-only call returns 0 even here, where the scrolling call has returned -1.
    EXPECT_EQ(ScrollCourse(1), 0);
    EXPECT_THAT(Draws(), ElementsAreArray(expected));
    EXPECT_EQ(firstColumn, 285);
    EXPECT_EQ(std::memcmp(before, coursePos, sizeof before), 0);
  }
}

// A block gets the surface picture only when the code above it is 0, which is also what the space
// above the top cell reads as. Any other code there covers it, though a "2" or a line break draws
// nothing itself.
TEST_F(CourseScrollTest, BlocksAreDrawnLeftToRightBottomToTopCoveredOrSurface) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> draws;  // of the first scrolling call
  };
  std::vector<std::string> wall;
  for (int cell = 0; cell < 29; ++cell) wall.push_back(Draw(0, 465 - 15 * cell, kCovered));
  wall.push_back(Draw(0, 30, kSurface));
  const Case cases[] = {
      {"30 ones: a wall with a surface only at the top", std::string(30, '1'), wall},
      {"what lies above decides",
       CourseBuilder()
           .Cell(0, 0)
           .Cell(0, 1)  // a block on a block, open above
           .Cell(1, 0)
           .Cell(1, 1, '2')  // a block under a "2"
           .Cell(2, 0)
           .Cell(2, 1, '\r')  // a block under a line break
           .Cell(3, 29)
           .Cell(4, 0)  // a top block, whatever the next column holds
           .Cell(5, 0)
           .Cell(5, 2)  // two blocks with a gap between
           .Bytes(),
       {Draw(0, 465, kCovered), Draw(0, 450, kSurface), Draw(50, 465, kCovered),
        Draw(100, 465, kCovered), Draw(150, 30, kSurface), Draw(200, 465, kSurface),
        Draw(250, 465, kSurface), Draw(250, 435, kSurface)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartCourse(c.bytes);
    ScrollCourse(0);
    EXPECT_THAT(Draws(), ElementsAreArray(c.draws));

    // The draw-only view chooses the same pictures.
    Kit().ClearCalls();
    // The scrolling call moved the columns by 5, so they are laid out again to get the same x.
    // firstColumn is still 0 after one call.
    LayoutCourse();
    ScrollCourse(1);
    EXPECT_THAT(Draws(), ElementsAreArray(c.draws));
  }
}

}  // namespace
}  // namespace cage_test
