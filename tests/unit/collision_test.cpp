// The runner against the blocks, one CollideRunner call at a time, on small courses.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "course/course.h"
#include "game_fixture.h"

namespace cage_test {
namespace {

struct RunnerState {
  int x, y, speedY;
};

class CollisionTest : public GameTest {
 protected:
  // Reads the course, lays it out and scrolls it `scrolls` times, as a run would.
  void StartCourse(const CourseBuilder& course, int scrolls = 0) {
    ReadCourse(course.Bytes());
    LayoutCourse();
    firstColumn = 0;
    for (int i = 0; i < scrolls; ++i) ScrollCourse(0);
  }
  // The runner at (x, y) with speedY; the sensor points are left stale on purpose, as the
  // collision recomputes them.
  void PlaceRunner(int x, int y, int speedY) { runner = {x, y, speedY, 5.0, 30, 30, -1, -1}; }
};

// One block in column 3, cell 2: left edge bx 150, top edge by 435, bottom edge 450.
constexpr int kBx = 150;
constexpr int kBy = 435;

TEST_F(CollisionTest, OneBlockClassifiedByTheRunnersCentreAndFoot) {
  struct Case {
    const char* name;
    RunnerState before;  // y relative to by
    RunnerState after;   // y relative to by
    int result;
  };
  const Case cases[] = {
      // Centre over the block (centerX = x + 15 from bx + 1 to bx + 50).
      {"box ends just above the block", {150, -31, 7}, {150, -31, 7}, 1},
      {"foot 10 above the top: lands (row 1)", {150, -30, 7}, {150, -30, 0}, 0},
      {"foot at the top: lands (row 1)", {150, -20, 7}, {150, -30, 0}, 0},
      {"foot 1 into the block: lands (row 6)", {150, -19, 7}, {150, -30, 0}, 0},
      {"foot 14 into the block: lands (row 6)", {150, -6, 7}, {150, -30, 0}, 0},
      {"centre at bx + 50, sunk in: lands (row 6)", {185, -19, 7}, {185, -30, 0}, 0},
      {"centre at bx + 51, sunk in: left alone", {186, -19, 7}, {186, -19, 7}, 1},
      {"centre at bx + 51, foot at the top: lands (row 1)", {186, -20, 7}, {186, -30, 0}, 0},
      {"foot at the bottom edge, falling: held under, speed kept", {150, -5, 7}, {150, 45, 7}, 1},
      {"foot at the bottom edge, rising: held under, rise stopped", {150, -5, -7}, {150, 45, 0}, 1},
      {"lowest point held under", {150, 45, -7}, {150, 45, 0}, 1},
      {"below the reach of the block", {150, 46, -7}, {150, 46, -7}, 1},
      // Centre at the block's left edge (centerX = bx).
      {"centre at the edge, foot 11 above: not near", {135, -31, 7}, {135, -31, 7}, 1},
      {"centre at the edge, foot 10 above: lands (row 1)", {135, -30, 7}, {135, -30, 0}, 0},
      {"centre at the edge, foot at the top: lands (row 1)", {135, -20, 7}, {135, -30, 0}, 0},
      {"centre at the edge, foot inside: a wall (row 3)", {135, -19, 7}, {130, -19, 7}, 1},
      // The block ahead of the centre (centerX from bx - 15 to bx - 1).
      {"1 ahead, foot at the top, nothing below-left: a wall (row 2)",
       {134, -20, 7},
       {129, -20, 7},
       1},
      {"1 ahead, foot inside: pushed back 5 (row 3)", {134, -19, 7}, {129, -19, 7}, 1},
      {"15 ahead, foot at the bottom edge: pushed back 5 (row 3)", {120, -5, 7}, {115, -5, 7}, 1},
      {"16 ahead: the box does not reach it", {119, -19, 7}, {119, -19, 7}, 1},
      {"head just under it, rising: pushed back and put under (row 4)",
       {134, -4, -7},
       {129, 15, 0},
       1},
      {"foot 30 below its top, falling: pushed back and put under (row 4)",
       {134, 10, 7},
       {129, 15, 7},
       1},
      {"foot 31 below its top: left alone", {134, 11, 7}, {134, 11, 7}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartCourse(CourseBuilder().Cell(3, 2));
    ASSERT_EQ(coursePos[3][2].x, kBx);
    ASSERT_EQ(coursePos[3][2].y, kBy);
    PlaceRunner(c.before.x, kBy + c.before.y, c.before.speedY);
    EXPECT_EQ(CollideRunner(), c.result);
    EXPECT_EQ(runner.x, c.after.x);
    EXPECT_EQ(runner.y, kBy + c.after.y);
    EXPECT_EQ(runner.speedY, c.after.speedY);
    // The sensor points are those of the position the call started from.
    EXPECT_EQ(runner.centerX, c.before.x + 15);
    EXPECT_EQ(runner.footY, kBy + c.before.y + 20);
  }
}

TEST_F(CollisionTest, NeighboursAndSeveralCellsInOneCall) {
  struct Case {
    const char* name;
    CourseBuilder course;
    RunnerState before;
    RunnerState after;
    int result;
  };
  const Case cases[] = {
      {"a block below-left makes a block ahead a step (row 2)",
       CourseBuilder().Cell(3, 2).Cell(2, 1),
       {134, 415, 7},
       {134, 405, 0},
       0},
      {"in the bottom row there is nothing below-left: a wall",
       CourseBuilder().Cell(3, 0).Cell(1, 29),  // the top of column 1 is not below-left
       {134, 445, 7},
       {129, 445, 7},
       1},
      {"in column 0 there is nothing to the left: a wall",
       CourseBuilder().Cell(0, 2),
       {-16, 415, 7},
       {-21, 415, 7},
       1},
      {"two cells of a wall ahead push back twice",
       CourseBuilder().Cell(3, 0).Cell(3, 1),
       {134, 435, 7},
       {124, 435, 7},
       1},
      {"the sensor points stay those of the call's start: landed, then held under",
       CourseBuilder().Cell(3, 0).Cell(3, 1),  // fallen 24 pixels into the lower block
       {150, 459, 25},
       {150, 495, 0},
       0},
      {"after a landing the next column is left to the step rule",
       CourseBuilder().Cell(3, 0).Cell(4, 1),  // row 6 would lift the runner onto (4, 1)
       {190, 436, 1},
       {190, 435, 0},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartCourse(c.course);
    PlaceRunner(c.before.x, c.before.y, c.before.speedY);
    EXPECT_EQ(CollideRunner(), c.result);
    EXPECT_EQ(runner.x, c.after.x);
    EXPECT_EQ(runner.y, c.after.y);
    EXPECT_EQ(runner.speedY, c.after.speedY);
  }
}

// A runner standing on a floor one cell high (y 435, after gravity 436); after four scrolling
// calls column 3 stands at x 130 under it and column 4 at 180, touching its box's right edge.
TEST_F(CollisionTest, TheStepRuleOnTheColumnAfterTheLanding) {
  struct Case {
    const char* name;
    CourseBuilder course;
    RunnerState before;
    RunnerState after;
  };
  const CourseBuilder floor = CourseBuilder().Floor(1, 0, 10);
  const Case cases[] = {
      {"open above: the runner steps up",
       CourseBuilder(floor).Cell(4, 1),
       {150, 436, 1},
       {150, 420, 0}},
      {"a block above: a wall",
       CourseBuilder(floor).Cell(4, 1).Cell(4, 2),
       {150, 436, 1},
       {145, 435, 0}},
      {"a 2 above: a wall",
       CourseBuilder(floor).Cell(4, 1).Cell(4, 2, '2'),
       {150, 436, 1},
       {145, 435, 0}},
      {"a line break above: a wall",
       CourseBuilder(floor).Cell(4, 1).Cell(4, 2, '\n'),
       {150, 436, 1},
       {145, 435, 0}},
      {"held under a block after the landing: too low for the step",
       CourseBuilder(floor).Cell(3, 2).Cell(4, 1),
       {150, 436, 1},
       {150, 480, 0}},
      {"a top-row step has nothing above it",
       CourseBuilder().Cell(3, 28).Cell(4, 29).Cell(5, 0),  // (5, 0) is not above (4, 29)
       {150, 16, 1},
       {150, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartCourse(c.course, 4);
    ASSERT_EQ(coursePos[3][0].x, 130);
    ASSERT_EQ(coursePos[4][0].x, 180);
    PlaceRunner(c.before.x, c.before.y, c.before.speedY);
    EXPECT_EQ(CollideRunner(), 0);
    EXPECT_EQ(runner.x, c.after.x);
    EXPECT_EQ(runner.y, c.after.y);
    EXPECT_EQ(runner.speedY, c.after.speedY);
  }
}

// Without a landing the step rule looks at column firstColumn + 16, not + 15. Both columns are
// moved next to the runner here, which a run never does, to see which one is looked at.
TEST_F(CollisionTest, WithoutALandingTheStepRuleLooksSixteenColumnsOn) {
  struct Case {
    const char* name;
    int stepColumn;
    int y;  // after the call
    int result;
  };
  for (const Case& c : {Case{"column 16", 16, 420, 0}, Case{"column 15", 15, 436, 1}}) {
    SCOPED_TRACE(c.name);
    StartCourse(CourseBuilder().Cell(c.stepColumn, 1).Cell(c.stepColumn - 1, 0));
    for (CellPos& pos : coursePos[c.stepColumn]) pos.x = 180;
    PlaceRunner(150, 436, 1);
    EXPECT_EQ(CollideRunner(), c.result);
    EXPECT_EQ(runner.y, c.y);
    EXPECT_EQ(runner.x, 150);
  }
}

TEST_F(CollisionTest, AtTheEndOfTheCourseTheColumnsPastTheGridAreOpen) {
  StartCourse(CourseBuilder().Floor(30));
  firstColumn = kLastFirstColumn;  // the step rule looks at column 301
  PlaceRunner(150, 436, 1);
  EXPECT_EQ(CollideRunner(), 1);
  EXPECT_EQ(runner.x, 150);
  EXPECT_EQ(runner.y, 436);
}

// The solver searches a changed course again only from the frames whose collision can read a
// changed column, so the declared reach must hold: cells outside it never change the outcome. The
// runner is placed far beyond where a run takes it, so that both ends of the reach are touched.
TEST_F(CollisionTest, ReadsNoColumnOutsideItsDeclaredReach) {
  std::mt19937 random(20261214);
  CourseBuilder course;
  for (int column = 0; column < kCourseColumns; ++column) {
    for (int cell = 0; cell < kCellsPerColumn; ++cell) {
      if (random() % 3 == 0) course.Cell(column, cell);
    }
  }
  struct Outcome {
    int result, x, y, speedY;
    bool operator==(const Outcome&) const = default;
  };
  auto collideEverywhere = [this] {
    std::vector<Outcome> outcomes;
    for (int x = -80; x <= 900; x += 2) {
      for (int y = 0; y <= 470; y += 3) {
        for (int speedY : {-12, 0, 9}) {
          PlaceRunner(x, y, speedY);
          const int result = CollideRunner();
          outcomes.push_back({result, runner.x, runner.y, runner.speedY});
        }
      }
    }
    return outcomes;
  };
  for (int scrolls : {0, 95, 1400, 2830}) {
    SCOPED_TRACE("scrolls " + std::to_string(scrolls));
    StartCourse(course, scrolls);
    const std::vector<Outcome> within = collideEverywhere();
    for (int column = 0; column < kCourseColumns; ++column) {
      if (column >= firstColumn - kCollisionColumnsBefore &&
          column <= firstColumn + kCollisionColumnsAfter) {
        continue;
      }
      for (int& code : courseCode[column]) code = code == kBlockCode ? kEmptyCode : kBlockCode;
    }
    EXPECT_TRUE(collideEverywhere() == within);
  }
}

}  // namespace
}  // namespace cage_test
