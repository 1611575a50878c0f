// cagerunner-sim's commands on small courses made here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "harness.h"
#include "run/run.h"
#include "shell/shell.h"
#include "sim/check.h"
#include "sim/from_column.h"
#include "sim/input_script.h"
#include "sim/run_driver.h"
#include "sim/trace.h"
#include "solver/column_lefts.h"
#include "solver/solve.h"

namespace {

namespace fs = std::filesystem;

// A course from the height of its ground per column (0 = a pit), as stage-file text.
std::string Course(const std::function<int(int column)>& groundHeight) {
  std::string text;
  for (int column = 0; column < 300; ++column) {
    int h = groundHeight(column);
    text += std::string(h, '1') + std::string(30 - h, '0');
  }
  return text;
}

std::string TraceOf(const std::string& course, const std::string& script = "") {
  sim::InstallQuietScriptedKit();
  std::string error;
  EXPECT_TRUE(sim::LoadCourse(e2e::WriteScratchFile("stage", "trace.txt", course), error)) << error;
  auto input = sim::ParseInputScript(script, error);
  EXPECT_TRUE(input) << error;
  std::ostringstream out;
  sim::WriteTrace(*input, out);
  return out.str();
}

std::string LastLine(const std::string& text) {
  auto end = text.find_last_not_of('\n');
  return text.substr(text.rfind('\n', end) + 1, end - text.rfind('\n', end));
}

std::string Line(const std::string& text, int index) {
  std::istringstream in(text);
  std::string line;
  for (int i = 0; i <= index; ++i) std::getline(in, line);
  return line;
}

solver::SolveResult SolveOf(const std::string& course) {
  sim::InstallQuietScriptedKit();
  std::string error;
  EXPECT_TRUE(sim::LoadCourse(e2e::WriteScratchFile("stage", "solve.txt", course), error)) << error;
  return solver::SolveCourse();
}

TEST(Trace, AllFloorWithoutInputClearsAfter2999Frames) {
  std::string trace = TraceOf(Course([](int) { return 1; }));
  EXPECT_EQ(Line(trace, 0), "frame,phase,x,y,speedY,firstColumn,landed,closingSpeed");
  EXPECT_EQ(Line(trace, 1), "1,run,150,435,0,0,0,5.00");
  EXPECT_EQ(Line(trace, 2832), "2832,run,150,435,0,285,0,5.00");
  EXPECT_EQ(Line(trace, 2833), "2833,closing,155,435,0,285,0,4.97");
  EXPECT_EQ(Line(trace, 2999), "2999,closing,487,435,0,285,0,-0.01");
  EXPECT_EQ(LastLine(trace), "end,clear,2999");
}

TEST(Trace, EmptyCourseEndsInGameOver) {
  std::string trace = TraceOf(std::string(9000, '0'));
  EXPECT_EQ(LastLine(trace), "end,gameover,17");
}

TEST(Trace, SpaceFramesOfTheScriptJump) {
  std::string trace = TraceOf(Course([](int) { return 1; }), "# jump at once\n1\n");
  EXPECT_EQ(Line(trace, 1), "1,run,150,416,-19,0,1,5.00");
}

TEST(Solve, ClearsFloorsPitsAndSteps) {
  auto course = Course([](int c) {
    if (c < 10) return 1;
    if (c % 20 < 3) return 0;    // pits three columns wide
    if (c % 20 >= 10) return 2;  // one-cell steps up and back down
    return 1;
  });
  solver::SolveResult result = SolveOf(course);
  ASSERT_TRUE(result.cleared);
  const auto input = sim::InputScript::FromFrames(result.spaceFrames);
  EXPECT_EQ(sim::PlayRun(input).outcome, sim::RunOutcome::Clear);
}

TEST(Solve, FailsOnAPitSixColumnsWide) {
  solver::SolveResult result = SolveOf(Course([](int c) { return c >= 20 && c < 26 ? 0 : 1; }));
  EXPECT_FALSE(result.cleared);
  EXPECT_GT(result.furthestFrame, 0);
  EXPECT_NE(solver::DescribeFailure(result).find("lost after run frame"), std::string::npos);
}

TEST(Solve, TheRouteIsTheTraceOfItsInputs) {
  const std::string course = Course([](int c) { return c % 20 < 3 && c > 10 ? 0 : 1 + c % 7 / 5; });
  solver::SolveResult result = SolveOf(course);
  ASSERT_TRUE(result.cleared);
  ASSERT_EQ(static_cast<int>(result.route.size()), result.scrollingFrames);
  const std::string trace = TraceOf(course, sim::FormatInputScript(result.spaceFrames));
  int jumps = 0;
  for (int frame = 1; frame <= result.scrollingFrames; ++frame) {
    const solver::RouteFrame& at = result.route[frame - 1];
    std::istringstream row(Line(trace, frame));
    std::string field[6];
    for (std::string& f : field) std::getline(row, f, ',');
    EXPECT_EQ(
        field[2] + "," + field[3] + "," + field[5],
        std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.firstColumn))
        << "run frame " << frame;
    EXPECT_EQ(at.space, result.spaceFrames.count(frame) == 1) << "run frame " << frame;
    jumps += at.space;
  }
  EXPECT_EQ(static_cast<int>(result.jumpWindows.size()), jumps);
}

// One pit in a floor: the jump over it may start on exactly the frames where Space alone, held
// in that one frame, clears the stage.
TEST(Solve, TheJumpWindowCountsTheFramesOnWhichTheJumpStillClears) {
  for (int width : {1, 2, 3}) {
    const std::string course = Course([&](int c) { return c >= 40 && c < 40 + width ? 0 : 1; });
    solver::SolveResult result = SolveOf(course);
    ASSERT_TRUE(result.cleared) << width;
    ASSERT_EQ(result.jumpWindows.size(), 1u) << width;
    int clearing = 0;
    int first = 0, last = 0;  // the first and the last frame that clears
    for (int frame = 1; frame <= result.scrollingFrames; ++frame) {
      if (sim::PlayRun(sim::InputScript::FromFrames({frame})).outcome != sim::RunOutcome::Clear)
        continue;
      ++clearing;
      if (first == 0) first = frame;
      last = frame;
    }
    // Without any jump the runner falls into the pit.
    EXPECT_EQ(result.tightestWindow, clearing) << width;
    EXPECT_EQ(result.jumpWindows[0], clearing) << width;
    EXPECT_EQ(result.jumpWindowSpans[0], std::make_pair(first, last)) << width;
    EXPECT_GT(clearing, 0) << width;
  }
}

TEST(Solve, AFailureNamesTheColumnWhereTheBestAttemptEnds) {
  struct Case {
    const char* name;
    int first, last;  // columns of the obstacle
    int height;       // 0: a pit, else a wall of this many cells
  };
  const Case cases[] = {{"pit", 60, 65, 0}, {"wall", 80, 80, 30}, {"late wall", 250, 251, 30}};
  for (const Case& c : cases) {
    solver::SolveResult result =
        SolveOf(Course([&](int col) { return col >= c.first && col <= c.last ? c.height : 1; }));
    ASSERT_FALSE(result.cleared) << c.name;
    EXPECT_GE(result.endColumn, c.first - 1) << c.name;
    EXPECT_LE(result.endColumn, c.last + 1) << c.name;
    EXPECT_EQ(static_cast<int>(result.route.size()), result.furthestFrame) << c.name;
  }
}

// The editor's search, kept from one course to the next and dropped half-way at times, gives the
// verdict a fresh search gives, cell changes after cell changes.
TEST(Solve, AnIncrementalSearchAgreesWithAFreshOne) {
  std::ifstream in(e2e::StageFile(2), std::ios::binary);
  std::string course((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(course.size(), 9000u);
  SolveOf(course);  // loads the course and the kit
  solver::Search search;
  std::mt19937 random(7);
  for (int change = 0; change < 20; ++change) {
    const int cell = static_cast<int>(random() % 9000);
    course[cell] = course[cell] == '1' ? '0' : '1';
    std::string error;
    ASSERT_TRUE(sim::LoadCourse(e2e::WriteScratchFile("stage", "changed.txt", course), error))
        << error;
    search.Start();
    if (change % 5 == 4) {
      search.Advance(30);  // dropped for the next change
      continue;
    }
    while (!search.Advance(100)) {
    }
    const solver::SolveResult kept = search.Result();
    const solver::SolveResult fresh = solver::SolveCourse();
    EXPECT_EQ(kept.cleared, fresh.cleared) << "change " << change;
    EXPECT_EQ(kept.spaceFrames, fresh.spaceFrames) << "change " << change;
    EXPECT_EQ(kept.jumpWindows, fresh.jumpWindows) << "change " << change;
    EXPECT_EQ(kept.furthestFrame, fresh.furthestFrame) << "change " << change;
    EXPECT_EQ(kept.endColumn, fresh.endColumn) << "change " << change;
    ASSERT_EQ(kept.route.size(), fresh.route.size()) << "change " << change;
    for (size_t f = 0; f < kept.route.size(); ++f) {
      EXPECT_EQ(kept.route[f].x, fresh.route[f].x) << "change " << change << " frame " << f;
      EXPECT_EQ(kept.route[f].y, fresh.route[f].y) << "change " << change << " frame " << f;
    }
  }
}

// The editor's quick answer on a stage just opened never contradicts the whole search: cleared
// only when the stage can be, not cleared only when it cannot; the shipped stages, stages changed
// here and there, and stages lost early (where it is the whole search) get an answer.
TEST(Solve, TheQuickCheckNeverContradictsTheWholeSearch) {
  auto shipped = [](int stage) {
    std::ifstream in(e2e::StageFile(stage), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  struct Case {
    std::string name;
    std::string course;
    solver::QuickVerdict expected;  // kUnknown: either answer that agrees
  };
  std::vector<Case> cases;
  for (int stage = 1; stage <= 4; ++stage) {
    cases.push_back(
        {"Stage " + std::to_string(stage), shipped(stage), solver::QuickVerdict::kCleared});
  }
  cases.push_back({"no floor", std::string(9000, '0'), solver::QuickVerdict::kNotCleared});
  cases.push_back(
      {"a wall", Course([](int c) { return c == 8 ? 30 : 1; }), solver::QuickVerdict::kNotCleared});
  cases.push_back({"a wide pit", Course([](int c) { return c >= 60 && c < 70 ? 0 : 1; }),
                   solver::QuickVerdict::kUnknown});
  std::mt19937 random(11);
  for (int change = 0; change < 12; ++change) {
    std::string course = shipped(1 + change % 4);
    for (int cells = 0; cells < 1 + change * 8; ++cells) {
      const int cell = static_cast<int>(random() % 9000);
      course[cell] = course[cell] == '1' ? '0' : '1';
    }
    cases.push_back({"changed " + std::to_string(change), course, solver::QuickVerdict::kUnknown});
  }
  int answered = 0;
  for (const Case& c : cases) {
    const bool cleared = SolveOf(c.course).cleared;  // loads the course
    // Narrower checks leave out more states, and must still never contradict it.
    for (int width : {4, 16, solver::kQuickCheckWidth}) {
      const solver::QuickVerdict quick = solver::QuickCheck(width);
      if (quick != solver::QuickVerdict::kUnknown) {
        EXPECT_EQ(quick == solver::QuickVerdict::kCleared, cleared)
            << c.name << ", width " << width;
      }
      if (width != solver::kQuickCheckWidth) continue;
      if (quick != solver::QuickVerdict::kUnknown) ++answered;
      if (c.expected != solver::QuickVerdict::kUnknown) {
        EXPECT_EQ(quick, c.expected) << c.name;
      }
    }
  }
  EXPECT_GT(answered, static_cast<int>(cases.size()) / 2);
}

// The editor works out a verdict's details again only when its revision moves: a search of the
// same course, or of one changed only where every attempt has already been lost, leaves it as it
// was; a change the runner reaches moves it.
TEST(Solve, TheRevisionMovesOnlyWhenTheVerdictsFramesChange) {
  const std::string pit = Course([](int c) { return c >= 60 && c < 66 ? 0 : 1; });
  SolveOf(pit);  // loads the kit
  struct Case {
    const char* name;
    int cell;  // flipped in the pit course; -1: none
    bool moves;
  };
  const Case cases[] = {{"the same course", -1, false},
                        {"a block past where all are lost", 250 * 30 + 5, false},
                        {"a block before the pit", 30 * 30 + 1, true}};
  for (const Case& c : cases) {
    solver::Search search;
    std::string error;
    ASSERT_TRUE(sim::LoadCourse(e2e::WriteScratchFile("stage", "pit.txt", pit), error)) << error;
    search.Start();
    while (!search.Advance(100)) {
    }
    const int before = search.Revision();
    std::string changed = pit;
    if (c.cell >= 0) changed[c.cell] = changed[c.cell] == '1' ? '0' : '1';
    ASSERT_TRUE(sim::LoadCourse(e2e::WriteScratchFile("stage", "pit.txt", changed), error))
        << error;
    search.Start();
    while (!search.Advance(100)) {
    }
    EXPECT_EQ(search.Revision() != before, c.moves) << c.name;
  }
}

// A run started where the route reaches a column, given the route's inputs, goes on exactly as the
// whole run does from that frame: the same trace rows, the same end.
TEST(FromColumn, ARunFromAColumnIsTheWholeRunFromThatFrameOn) {
  auto shipped = [](int stage) {
    std::ifstream in(e2e::StageFile(stage), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  const std::string steps = Course([](int c) { return c % 20 < 3 && c > 10 ? 0 : 1 + c % 7 / 5; });
  struct Case {
    const char* name;
    std::string course;
    int column;
  };
  const Case cases[] = {
      {"Stage 1 early", shipped(1), 20}, {"Stage 1 middle", shipped(1), 150},
      {"Stage 2", shipped(2), 100},      {"Stage 3", shipped(3), 210},
      {"Stage 4 late", shipped(4), 280}, {"pits and steps, mid-jump", steps, 51},
      {"the start column", steps, 2},
  };
  for (const Case& c : cases) {
    const solver::SolveResult solved = SolveOf(c.course);
    ASSERT_TRUE(solved.cleared) << c.name;
    const std::string script = sim::FormatInputScript(solved.spaceFrames);
    const std::string whole = TraceOf(c.course, script);

    sim::InstallQuietScriptedKit();
    std::string error;
    ASSERT_TRUE(sim::LoadCourse(e2e::WriteScratchFile("stage", "from.txt", c.course), error));
    const auto frame = sim::StartGivenStageAtColumn(c.column, error);
    ASSERT_TRUE(frame) << c.name << ": " << error;
    std::ostringstream out;
    sim::WriteTrace(*sim::ParseInputScript(script, error), out);
    playingGivenStage = false;
    givenStageMoment = RunMoment{};
    const std::string from = out.str();

    // Row 0 is the header in both; the run from the column starts with run frame `frame` + 1.
    EXPECT_EQ(Line(from, 0), Line(whole, 0)) << c.name;
    int rows = 0;
    for (int row = 1; !Line(from, row).empty(); ++row, ++rows) {
      ASSERT_EQ(Line(from, row), Line(whole, *frame + row)) << c.name << ", row " << row;
    }
    EXPECT_EQ(rows + *frame, static_cast<int>(std::count(whole.begin(), whole.end(), '\n')) - 1)
        << c.name;
    EXPECT_EQ(LastLine(from), LastLine(whole)) << c.name;
    if (c.column <= 3) {
      EXPECT_EQ(*frame, 0) << c.name;
    } else {  // the runner's front has just reached the column
      const solver::RouteFrame& at = solved.route[*frame - 1];
      EXPECT_EQ(solver::ColumnAtCourseX(at.x + at.scrollX + kRunnerStart.width - 1), c.column)
          << c.name;
    }
  }
}

// The column the game draws at screen x now: the last visible one whose cells start at or before x.
int DrawnColumnAtScreenX(int x) {
  int column = -1;
  for (int c = firstColumn; c < std::min(firstColumn + kScrolledColumns, kCourseColumns); ++c) {
    if (coursePos[c][0].x <= x) column = c;
  }
  return column;
}

// The route's places are the game's: in every run frame of a whole stage, the column under the
// runner's front by the route (x + scrollX against ColumnLefts) is the column the game has drawn
// there, and Play from a column starts in the first frame that column is under it. The further
// columns stand closer than the pitch (each that enters is placed against the one leaving), so
// a pitch-wide rule is off past the first few screens.
TEST(FromColumn, TheRunnersColumnIsTheOneTheGameDrawsUnderIt) {
  std::ifstream in(e2e::StageFile(1), std::ios::binary);
  const solver::SolveResult solved = SolveOf(std::string((std::istreambuf_iterator<char>(in)), {}));
  ASSERT_TRUE(solved.cleared);
  ResetRun();
  std::vector<int> firstFrameAt(kCourseColumns + 1, -1);
  const int frames = std::min(static_cast<int>(solved.route.size()), solved.scrollingFrames - 1);
  int mismatches = 0;
  for (int frame = 1; frame <= frames; ++frame) {
    MoveCourse();
    const solver::RouteFrame& at = solved.route[frame - 1];
    const int front = at.x + kRunnerStart.width - 1;
    const int drawn = DrawnColumnAtScreenX(front);
    if (solver::ColumnAtCourseX(front + at.scrollX) != drawn && ++mismatches <= 3) {
      ADD_FAILURE() << "run frame " << frame << ": the game draws column " << drawn
                    << " under the runner's front, the route says "
                    << solver::ColumnAtCourseX(front + at.scrollX);
    }
    for (int c = 0; c <= drawn; ++c) {
      if (firstFrameAt[c] < 0) firstFrameAt[c] = frame;
    }
  }
  EXPECT_EQ(mismatches, 0);
  int wrongStarts = 0;
  for (int column = 4; column < kCourseColumns && firstFrameAt[column] > 0; ++column) {
    const solver::ColumnStart start = solver::StartAtColumn(solved, column);
    if ((!start.reached || start.moment.frame != firstFrameAt[column]) && ++wrongStarts <= 3) {
      ADD_FAILURE() << "column " << column
                    << ": the game first draws it under the front in run frame "
                    << firstFrameAt[column] << ", Play from it starts after frame "
                    << start.moment.frame;
    }
  }
  EXPECT_EQ(wrongStarts, 0);
  ResetRun();
}

TEST(FromColumn, AColumnTheRouteNeverReachesNamesTheFurthestItDoes) {
  const std::string course = Course([](int c) { return c >= 80 && c < 86 ? 0 : 1; });
  const solver::SolveResult solved = SolveOf(course);
  ASSERT_FALSE(solved.cleared);
  const solver::ColumnStart beyond = solver::StartAtColumn(solved, 200);
  EXPECT_FALSE(beyond.reached);
  EXPECT_GE(beyond.furthestColumn, 79);
  EXPECT_LE(beyond.furthestColumn, 86);
  std::string error;
  EXPECT_FALSE(sim::StartGivenStageAtColumn(200, error));
  EXPECT_NE(error.find("furthest it reaches is column " + std::to_string(beyond.furthestColumn)),
            std::string::npos)
      << error;
  // The furthest column itself can be started from.
  EXPECT_TRUE(solver::StartAtColumn(solved, beyond.furthestColumn).reached);
  // A cleared stage's route leaves the run phase before its runner reaches the last columns.
  const solver::SolveResult floor = SolveOf(Course([](int) { return 1; }));
  const solver::ColumnStart last = solver::StartAtColumn(floor, 299);
  EXPECT_FALSE(last.reached);
  EXPECT_TRUE(solver::StartAtColumn(floor, last.furthestColumn).reached);
  playingGivenStage = false;
}

TEST(Check, PassesOnlyWellFormedClearableStages) {
  struct Case {
    const char* name;
    std::string text;
    int status;
    const char* mentions;
  };
  std::string floor = Course([](int) { return 1; });
  std::string crlf = floor.substr(0, 30) + "\r\n" + floor.substr(30, 8968);
  std::string withTwo = floor;
  withTwo[45] = '2';
  const Case cases[] = {
      {"good", floor, 0, "clearable: yes"},
      {"short", floor.substr(0, 600), 1, "size: 600 bytes"},
      {"crlf", crlf, 1, "line break CR at byte 30 (column 1, cell 0)"},
      {"other", withTwo, 1, "character '2' at byte 45 (column 1, cell 15)"},
      {"unclearable", std::string(9000, '0'), 1, "clearable: no"},
  };
  for (const Case& c : cases) {
    std::ostringstream report;
    EXPECT_EQ(sim::CheckStageFile(e2e::WriteScratchFile("stage", c.name, c.text), report), c.status)
        << c.name;
    EXPECT_NE(report.str().find(c.mentions), std::string::npos) << c.name << "\n" << report.str();
  }
}

TEST(InputScript, ParsesFramesRangesAndComments) {
  std::string error;
  auto script = sim::ParseInputScript("# jumps\n3\n\n10-12  # held\n 7 \n", error);
  ASSERT_TRUE(script) << error;
  std::set<int> held;
  for (int frame = 1; frame <= 20; ++frame) {
    if (script->SpaceHeld(frame)) held.insert(frame);
  }
  EXPECT_EQ(held, (std::set<int>{3, 7, 10, 11, 12}));
  EXPECT_EQ(sim::FormatInputScript(held), "3\n7\n10-12\n");

  for (const char* bad : {"x\n", "5-3\n", "0\n", "1-\n"}) {
    EXPECT_FALSE(sim::ParseInputScript(bad, error)) << bad;
  }
}

}  // namespace
