// The run on the scripted kit: jumps, gravity, the limits of the screen, steps and walls in
// motion, the closing phase, what a new run resets, the background, the drawing order, the
// window closing and the run's pictures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "course/course.h"
#include "game_fixture.h"

namespace cage_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Only picks the music passed to StageMusicFile; the courses these tests run come from a
// CourseBuilder, not from a stage's own file.
constexpr int kStage = 2;
constexpr const char* kStageMusic = "音楽/runMusic.mid";  // stage 2's
constexpr int kRunFrames = 2832;                          // scrolling frames of a whole course
// The closing speed starts at 5.0 and loses 0.03 a frame, and a frame still counts while the speed
// is 0 or more. The 167th frame uses 5 - 166 * 0.03 = 0.02 and leaves -0.01, which ends the phase.
constexpr int kClosingFrames = 167;                       // frames of the closing phase

// Plays single runs outside the game loop and returns one RunFrame per presented frame, so run
// frame n is at index n - 1. Run reads a course and then calls RunAgain, which schedules keys and
// window closing on the kit, starts the music and records. Game state such as nextScene, runner
// and coursePos is global and lives on between runs, so tests that loop over cases call Restart
// first, while the tests about what carries over leave it out.
class RunTest : public GameTest {
 protected:
  // Reads `course`, starts the stage music and plays one run. Space is held in the run frames of
  // `space` (inclusive ranges, counted from this run's first frame); the window closes after run
  // frame `closeAfter` when it is not 0.
  std::vector<RunFrame> Run(const CourseBuilder& course,
                            std::vector<std::pair<int, int>> space = {}, int closeAfter = 0,
                            std::function<void(const RunFrame&)> eachFrame = {}) {
    ReadCourse(course.Bytes());
    return RunAgain(std::move(space), closeAfter, std::move(eachFrame));
  }
  // Another run on the course already read, as a retry plays it.
  std::vector<RunFrame> RunAgain(std::vector<std::pair<int, int>> space = {}, int closeAfter = 0,
                                 std::function<void(const RunFrame&)> eachFrame = {}) {
    // The kit counts frames on across runs, so the run's own frame numbers are shifted by the
    // frames already presented. Without this a second run's keys and closing would fall in frames
    // that are already past.
    const int before = Kit().FramesPresented();
    for (auto [from, to] : space) Input().HoldKey(kKeySpace, before + from, before + to);
    if (closeAfter > 0) Input().CloseAfterFrame(before + closeAfter);
    // Music has to be playing before the run, or the later checks that it was stopped (Music() is
    // empty) or left alone (Music() is still the stage's) would prove nothing.
    PlayMusicFile(StageMusicFile(kStage), 1);
    return RecordRun(std::move(eachFrame));
  }
};

// A jump's first frame has speed -19, and gravity adds 1 each frame. The rise is 19 + 18 + ... + 1
// = 190 pixels, from y 435 to 245 in frame 19; frame 20 has speed 0, and the same distance down
// ends in frame 39. In `landed`, 0 means standing and 1 means in the air.
TEST_F(RunTest, JumpAndGravity) {
  struct Expect {
    int frame, y, speedY, landed;
  };
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> space;
    std::vector<Expect> frames;
  };
  const Case cases[] = {
      {"no Space: the runner stands on the floor", {}, {{1, 435, 0, 0}, {2, 435, 0, 0}}},
      {"Space held from the start: a jump in frame 1 and after each landing",
       {{1, 100}},
       {{1, 416, -19, 1},
        {19, 245, -1, 1},
        {20, 245, 0, 1},
        {38, 416, 18, 1},
        {39, 435, 0, 0},
        {40, 416, -19, 1},
        {78, 435, 0, 0},
        {79, 416, -19, 1}}},
      {"Space in frame 1 only: up 190 pixels and back",
       {{1, 1}},
       {{1, 416, -19, 1}, {20, 245, 0, 1}, {39, 435, 0, 0}, {40, 435, 0, 0}}},
      {"Space in the air does nothing",
       {{1, 1}, {5, 30}},
       {{5, 350, -15, 1}, {30, 300, 10, 1}, {39, 435, 0, 0}, {40, 435, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Closing after 100 frames keeps the run short and covers two whole jumps of 39 frames and
    // part of a third.
    const auto frames = Run(CourseBuilder().Floor(1), c.space, 100);
    ASSERT_EQ(frames.size(), 100u);
    for (const Expect& e : c.frames) {
      const RunFrame& f = frames[e.frame - 1];
      EXPECT_EQ(f.runner.y, e.y) << "frame " << e.frame;
      EXPECT_EQ(f.runner.speedY, e.speedY) << "frame " << e.frame;
      EXPECT_EQ(f.landed, e.landed) << "frame " << e.frame;
      EXPECT_EQ(f.runner.x, 150) << "frame " << e.frame;
    }
    // y grows downwards, so the highest point is the smallest y. The check is a bound, not an
    // equality, because the case without Space never leaves 435.
    const auto highest = std::min_element(frames.begin(), frames.end(),
                                          [](auto& a, auto& b) { return a.runner.y < b.runner.y; });
    EXPECT_GE(highest->runner.y, 435 - 190);
  }
}

// Speed -19 occurs only in the first frame of a jump, so it marks take-offs. The comparison works
// both ways: a missed jump after a landing fails, and so does a jump begun in the air. Frame 1
// counts as after a landing because a run starts on the floor.
TEST_F(RunTest, HeldSpaceJumpsExactlyInTheFramesAfterLandings) {
  const auto frames = Run(CourseBuilder().Floor(1), {{1, 400}}, 400);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const bool afterLanding = i == 0 || frames[i - 1].landed == 0;
    EXPECT_EQ(frames[i].runner.speedY == -19, afterLanding) << "frame " << i + 1;
  }
}

// The limits are tested at the top of each pass, on the position the previous frame left.
TEST_F(RunTest, FallingBelowTheScreenOrLeavingItsLeftEdgeEndsTheRun) {
  struct Case {
    const char* name;
    CourseBuilder course;
    int atFrame;   // the runner is moved as this frame is presented
    int x, y;      // to here (0 keeps the coordinate)
    int frames;    // presented in all
    SceneId next;  // at the end
  };
  // The runner is moved while frame 5 is presented, so the pass for frame 6 is the first to test
  // the new position. At y 579 frame 6 is still played, and its fall carries the runner past 580.
  // At x -9 nothing ends the run but the fall on the empty course: 1 + 2 + ... + 17 = 153 pixels
  // take y from 435 to 588, hence 17 frames. In the last case y 600 is set in the final scrolling
  // frame, and the closing phase is still played in full and clears.
  const Case cases[] = {
      {"y 579 goes on", CourseBuilder(), 5, 0, 579, 6, SceneGameOver},
      {"y 580 ends", CourseBuilder(), 5, 0, 580, 5, SceneGameOver},
      {"x -9 goes on", CourseBuilder(), 5, -9, 0, 17, SceneGameOver},
      {"x -10 ends", CourseBuilder(), 5, -10, 0, 5, SceneGameOver},
      {"below the screen as the course ends: a clear", CourseBuilder().Floor(1), kRunFrames, 0, 600,
       kRunFrames + kClosingFrames, SceneStageClear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Calls are recorded only for the short cases; the check of the ending pass below needs them,
    // and it applies only to runs of 5 frames.
    Kit().SetRecording(c.frames < 100);
    const auto frames = Run(c.course, {}, 0, [&](const RunFrame& f) {
      if (f.frame != c.atFrame) return;
      if (c.x != 0) runner.x = c.x;
      if (c.y != 0) runner.y = c.y;
    });
    EXPECT_EQ(static_cast<int>(frames.size()), c.frames);
    EXPECT_EQ(nextScene, c.next);
    EXPECT_EQ(Kit().Music(), "");
    // Calls made after the last PresentFrame are counted to the next frame, so the pass that ends
    // the run is looked up as atFrame + 1.
    if (c.frames == c.atFrame) {
      // Nothing is drawn in the pass that ends the run.
      EXPECT_THAT(CallsOfFrame(c.atFrame + 1),
                  ElementsAre(Call("PumpMessages", {}), Call("StopMusicFile", {})));
    }
    if (c.frames > c.atFrame && c.x != 0) {
      // Index atFrame is the frame after the move, so this shows that the run went on from the new
      // x and did not put the runner back.
      EXPECT_EQ(frames[c.atFrame].runner.x, c.x);
    }
  }
}

TEST_F(RunTest, AOneCellStepIsClimbedWhenItReachesTheRunner) {
  int stepX = 0;  // column 20's x when the runner stepped up
  // coursePos is live state that a RunFrame is not used for here, so the column's x is read while
  // the frame is presented. The test for 0 keeps the first reading, since the runner may stay at
  // 420 for many frames.
  const auto frames = Run(CourseBuilder().Floor(1).Cell(20, 1), {}, 300, [&](const RunFrame& f) {
    if (f.runner.y == 420 && stepX == 0) stepX = coursePos[20][1].x;
  });
  ASSERT_EQ(frames.size(), 300u);
  const auto up = std::find_if(frames.begin(), frames.end(),
                               [](const RunFrame& f) { return f.runner.y != 435; });
  ASSERT_NE(up, frames.end());
  // The climb takes a single frame: y goes from 435 straight to 420 with `landed` still 0, so it
  // is neither a jump nor a fall.
  EXPECT_EQ(up->runner.y, 420);
  EXPECT_EQ(up->landed, 0);
  EXPECT_EQ(stepX, 180);  // its left edge at the right edge of the runner's box
  for (const RunFrame& f : frames) EXPECT_EQ(f.runner.x, 150) << "frame " << f.frame;
}

// The second block on top of the step stops the climb seen in the test before. The runner loses 5
// pixels a frame from 150 until x is -10, which takes 160 / 5 = 32 frames and meets the left limit
// exactly.
TEST_F(RunTest, ACoveredStepPushesTheRunnerBackEveryFrameUntilItIsLost) {
  int firstPushX = 0;
  const auto frames =
      Run(CourseBuilder().Floor(1).Cell(20, 1).Cell(20, 2), {}, 0, [&](const RunFrame& f) {
        if (f.runner.x != 150 && firstPushX == 0) firstPushX = coursePos[20][1].x;
      });
  const auto first = std::find_if(frames.begin(), frames.end(),
                                  [](const RunFrame& f) { return f.runner.x != 150; });
  ASSERT_NE(first, frames.end());
  EXPECT_EQ(firstPushX, 180);  // its left edge at the right edge of the runner's box
  int expectedX = 150;
  for (auto f = first; f != frames.end(); ++f) {
    expectedX -= 5;
    EXPECT_EQ(f->runner.x, expectedX) << "frame " << f->frame;
    EXPECT_EQ(f->runner.y, 435) << "frame " << f->frame;
  }
  EXPECT_EQ(frames.back().runner.x, -10);
  EXPECT_EQ(nextScene, SceneGameOver);
}

TEST_F(RunTest, TheClosingPhaseRollsTheRunnerOnFor167FramesThenClears) {
  struct Case {
    const char* name;
    CourseBuilder course;
    std::vector<std::pair<int, int>> space;
    bool fallsOff;
  };
  const Case cases[] = {
      {"on a floor", CourseBuilder().Floor(1), {}, false},
      {"on a floor with Space held: no more jumps",
       CourseBuilder().Floor(1),
       {{kRunFrames + 1, kRunFrames + kClosingFrames}},
       false},
      {"off the end of the floor", CourseBuilder().Floor(1, 0, 289), {}, true},
  };
  // The pixels moved in each closing frame, from the whole part of 5 - 0.03k with k counted from
  // 0. k = 0 gives 5, k = 1 to 33 give 4 (4.97 down to 4.01), and 34 to 66 give 3. The 2s run from
  // 67 to 100, one frame longer, because k = 100 gives 2.00, which rounding must not push below 2.
  // Then come 33 frames each of 1 and 0. That makes 167 frames and 5 + 132 + 99 + 68 + 33 = 337
  // pixels.
  std::vector<int> advance = {5};
  for (int step : {4, 3, 2, 1, 0}) advance.insert(advance.end(), step == 2 ? 34 : 33, step);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Kit().SetRecording(false);
    const auto frames = Run(c.course, c.space);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(kRunFrames + kClosingFrames));
    for (int i = 0; i < kRunFrames; ++i) ASSERT_EQ(frames[i].phase, RunPhaseRunning) << i + 1;
    std::vector<int> moved;
    for (int i = kRunFrames; i < kRunFrames + kClosingFrames; ++i) {
      ASSERT_EQ(frames[i].phase, RunPhaseClosing) << i + 1;
      // For the first closing frame, i - 1 is the last scrolling frame, where the runner still
      // stands at 150.
      moved.push_back(frames[i].runner.x - frames[i - 1].runner.x);
    }
    EXPECT_THAT(moved, ElementsAreArray(advance));
    EXPECT_EQ(frames.back().runner.x, 150 + 337);
    EXPECT_EQ(frames.back().firstColumn, kLastFirstColumn);
    EXPECT_LT(runner.closingSpeed, 0.0);
    EXPECT_EQ(nextScene, SceneStageClear);
    EXPECT_EQ(Kit().Music(), "");

    // Gravity alone, without limit: after the last landing the fall speeds up by 1 every frame.
    int lastLanding = kRunFrames - 1;
    for (int i = kRunFrames; i < kRunFrames + kClosingFrames; ++i) {
      if (frames[i].landed == 0) lastLanding = i;
    }
    // Landing in the very last frame also rules out jumps with Space held. Jumps of 39 frames
    // would start in closing frames 1, 40, 79, 118 and 157, which would leave the runner in the
    // air in frame 167.
    EXPECT_EQ(lastLanding == kRunFrames + kClosingFrames - 1, !c.fallsOff);
    for (int i = lastLanding + 1, speed = 1; i < kRunFrames + kClosingFrames; ++i, ++speed) {
      ASSERT_EQ(frames[i].runner.speedY, speed) << "frame " << i + 1;
      ASSERT_EQ(frames[i].runner.y - frames[i - 1].runner.y, speed) << "frame " << i + 1;
    }
    // A runner below y 580 does not lose here: the case that falls off the floor passes that limit
    // and still ends in SceneStageClear.
    EXPECT_EQ(frames.back().runner.y >= 580, c.fallsOff);
    if (!c.fallsOff) {
      EXPECT_EQ(frames.back().runner.y, 435);
    }
  }
}

TEST_F(RunTest, ANewRunResetsTheRunnerAndTheCourseButNotTheBackground) {
  Kit().SetRecording(false);
  const auto first = Run(CourseBuilder().Floor(1));
  ASSERT_EQ(nextScene, SceneStageClear);
  const RunFrame last = first.back();
  const int animationLeft = runnerAnimFrame;
  // The picture counter must not be 0 here, or a counter carried over could not be told from one
  // that was reset.
  ASSERT_NE(animationLeft, 0);

  nextScene = SceneNone;
  Kit().SetRecording(true);
  const int before = Kit().FramesPresented();
  // RunAgain does not read the course again, so the starting positions checked below must be
  // restored by the run itself, as in a retry. One frame is enough to see them.
  const auto second = RunAgain({}, 1);
  ASSERT_EQ(second.size(), 1u);
  const RunFrame& f = second[0];
  EXPECT_EQ(f.runner.x, 150);
  EXPECT_EQ(f.runner.y, 435);
  EXPECT_EQ(f.runner.speedY, 0);
  EXPECT_EQ(f.runner.closingSpeed, 5.0);
  EXPECT_EQ(f.firstColumn, 0);
  EXPECT_EQ(coursePos[0][0].x, -5);
  EXPECT_EQ(coursePos[299][29].x, 14950);

  std::vector<std::string> drawn;
  for (const auto& call : RecordedCallsOfFrame(before + 1)) {
    if (call.op == "DrawImage" && call.args[2] == backImage) drawn.push_back(call.ToString());
    if (call.op == "DrawImageRotated" && call.args[4] == cageImage) {
      // The cage goes on turning where the last run left it.
      EXPECT_EQ(call.args[3], animationLeft < 10 ? 0.0 : 141.37166943);
    }
  }
  // The new run's first frame draws the two background pictures where the last RunFrame of the old
  // run left them, so the scroll is neither reset nor moved on in between.
  EXPECT_THAT(drawn,
              ElementsAre(Call("DrawImage", {double(last.backX1), 0, double(backImage), 1}),
                          Call("DrawImage", {double(last.backX2), 0, double(backImage), 1})));
}

// Both pictures move 5 pixels a frame. After 299 frames the first is at -1495 and the second at 4;
// the 300th would bring the first to -1500, and it goes to 1498 instead, while the second passes
// to -1. The count spans runs: a lost run of 17 frames leaves 300 - 17 = 283 for the next one.
TEST_F(RunTest, TheBackgroundFirstWrapsInTheThreeHundredthRunFrameSinceStartUp) {
  struct Case {
    const char* name;
    bool lostRunBefore;  // of 17 frames, on an empty course
    int wrapFrame;       // of the run on the floor
  };
  for (const Case& c : {Case{"first run", false, 300}, Case{"after a lost run", true, 283}}) {
    SCOPED_TRACE(c.name);
    Restart();
    Kit().SetRecording(false);
    if (c.lostRunBefore) {
      ASSERT_EQ(Run(CourseBuilder()).size(), 17u);
    }
    const auto frames = Run(CourseBuilder().Floor(1), {}, c.wrapFrame + 1);
    ASSERT_EQ(static_cast<int>(frames.size()), c.wrapFrame + 1);
    // Points at the frame before the wrap, so f[1] is the wrap itself and f[2] the frame after it;
    // the run is closed one frame late to have that third one.
    const RunFrame* f = &frames[c.wrapFrame - 2];
    EXPECT_EQ(std::pair(f[0].backX1, f[0].backX2), std::pair(-1495, 4));
    EXPECT_EQ(std::pair(f[1].backX1, f[1].backX2), std::pair(1498, -1));
    EXPECT_EQ(std::pair(f[2].backX1, f[2].backX2), std::pair(1493, -6));
  }
}

TEST_F(RunTest, TheRunnerIsDrawnUnderTheBlocksWhileRunningAndOverThemWhileClosing) {
  const auto frames = Run(CourseBuilder().Floor(1));
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(kRunFrames + kClosingFrames));
  for (const RunFrame& f : frames) {
    // Reduces a frame's calls to their drawing order, where a later picture covers an earlier one.
    // While running the two R must come first, and while closing last; the count of exactly two R
    // also catches a runner drawn both under and over the blocks.
    std::vector<char> order;  // R for a runner or cage picture, B for a block
    for (const auto& call : RecordedCallsOfFrame(f.frame)) {
      if (call.op == "DrawImageRotated") order.push_back('R');
      if (call.op == "DrawImage" &&
          (call.args[2] == blockImage || call.args[2] == blockAnotherImage)) {
        order.push_back('B');
      }
    }
    ASSERT_GE(order.size(), 3u) << "frame " << f.frame;
    if (f.phase == RunPhaseRunning) {
      ASSERT_TRUE(order[0] == 'R' && order[1] == 'R' && order[2] == 'B') << "frame " << f.frame;
    }
    if (f.phase == RunPhaseClosing) {
      ASSERT_TRUE(order[order.size() - 1] == 'R' && order[order.size() - 2] == 'R' &&
                  order[order.size() - 3] == 'B')
          << "frame " << f.frame;
    }
    ASSERT_EQ(std::count(order.begin(), order.end(), 'R'), 2) << "frame " << f.frame;
  }
}

TEST_F(RunTest, MessagesArePumpedBeforeTheFirstFrameAfterEachFrameAndBeforeClosing) {
  const auto frames = Run(CourseBuilder().Floor(1));
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(kRunFrames + kClosingFrames));
  auto ops = [&](int frame) {
    std::vector<std::string> out;
    for (const auto& call : RecordedCallsOfFrame(frame)) out.push_back(call.op);
    // Cuts the list to its first three calls and leaves a shorter list as it is, since growing it
    // would add empty names.
    out.resize(std::min<std::size_t>(out.size(), 3));
    return out;
  };
  // Frame 1 begins after the six pictures are loaded (with the test's own stage music first).
  const auto first = CallsOfFrame(1, {"PumpMessages", "ClearScreen", "LoadImage"});
  ASSERT_GE(first.size(), 8u);
  // The first six entries are the LoadImage calls, so the run's own loop starts at index 6.
  EXPECT_THAT(std::vector<std::string>(first.begin() + 6, first.begin() + 8),
              ElementsAre(Call("PumpMessages", {}), Call("ClearScreen", {})));
  EXPECT_THAT(ops(2), ElementsAre("PumpMessages", "ClearScreen", "DrawImage"));
  // The first closing frame has two pumps in a row: the one that follows the last scrolling frame
  // and the one made before the closing phase.
  EXPECT_THAT(ops(kRunFrames + 1), ElementsAre("PumpMessages", "PumpMessages", "ClearScreen"));
  EXPECT_THAT(ops(kRunFrames + 2), ElementsAre("PumpMessages", "ClearScreen", "DrawImage"));
}

TEST_F(RunTest, ClosingTheWindowEndsTheRunAtOnceAndLeavesTheSceneAlone) {
  // Covers closing before the first frame, while scrolling, and in the 50th of the 167 closing
  // frames.
  for (int closeAfter : {0, 5, kRunFrames + 50}) {
    SCOPED_TRACE("closed after run frame " + std::to_string(closeAfter));
    Restart();
    ReadCourse(CourseBuilder().Floor(1).Bytes());
    // RunAgain takes 0 to mean that the window stays open, so closing before the first frame has
    // to be asked for here.
    if (closeAfter == 0) Input().CloseNow();
    const auto frames = RunAgain({}, closeAfter);
    EXPECT_EQ(static_cast<int>(frames.size()), closeAfter);
    EXPECT_EQ(nextScene, SceneNone);
    EXPECT_EQ(Kit().Music(), kStageMusic);
    const auto& calls = Kit().Calls();
    ASSERT_FALSE(calls.empty());
    // Nothing after the last presented frame.
    EXPECT_EQ(calls.back().op, closeAfter == 0 ? "LoadImage" : "PresentFrame");
  }
}

TEST_F(RunTest, EachRunHoldsItsSixPicturesAndNoMore) {
  for (int run = 1; run <= 5; ++run) {
    Kit().ClearCalls();
    ASSERT_EQ(Run(CourseBuilder()).size(), 17u);
    // Five runs in a row must stay at six live handles; if a run kept the pictures of the one
    // before, the second would already hold twelve.
    EXPECT_EQ(Kit().LiveHandleCount(), 6) << "after run " << run;
    EXPECT_THAT(Kit().CallStrings({"LoadImage"}),
                ElementsAre(Call("LoadImage", "画像/back.jpg", {0}),
                            Call("LoadImage", "画像/cage.png", {0}),
                            Call("LoadImage", "画像/block.jpg", {0}),
                            Call("LoadImage", "画像/blockAnother.png", {0}),
                            Call("LoadImage", "画像/hamu1.png", {0}),
                            Call("LoadImage", "画像/hamu2.png", {0})));
  }
}

// Goes through the whole game, not just the run, to show that closing in mid-run also leaves the
// main loop with status 0 and with no scene asked for.
TEST_F(RunTest, ClosingTheWindowDuringARunEndsTheGameWithStatusZero) {
  WriteStage(1, CourseBuilder().Floor(1).Bytes());
  const int runStart = ChooseStage(1);
  EXPECT_EQ(PlayGame(runStart + 5), 0);
  EXPECT_EQ(currentScene, SceneStage1);
  EXPECT_EQ(nextScene, SceneNone);
  const auto calls = Kit().CallStrings();
  // The run's last frame, then only the kit's shutdown: no scene pictures to release.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], Call("PresentFrame", {}));
  EXPECT_EQ(calls.back(), Call("KitEnd", {}));
  EXPECT_EQ(Kit().FramesPresented(), runStart + 5);
}

// --- the runner's sprites ------------------------------------------------------------------------

class DrawRunnerTest : public GameTest {};

TEST_F(DrawRunnerTest, TheClosingStepMovesByTheWholePartOfTheSpeedThenSlows) {
  struct Case {
    const char* name;
    int flag;
    double closingSpeed;
    int x;
    int expectedX;
    double expectedSpeed;
  };
  // The whole part is taken from the sum of x and speed, not from the speed alone. For x 7, 11.97
  // becomes 11, a move of 4; for x -7, -2.03 becomes -2, a move of 5. Only flag 1 moves the
  // runner, and only while the speed is 0 or more: at 0.0 it moves nothing but still slows to
  // -0.03, and from then on the speed stays as it is.
  const Case cases[] = {
      {"flag 0 never moves", 0, 4.97, 7, 7, 4.97},
      {"flag 2 never moves", 2, 4.97, 7, 7, 4.97},
      {"4.97 moves 4", 1, 4.97, 7, 11, 4.94},
      {"left of 0 the fraction is dropped toward zero", 1, 4.97, -7, -2, 4.94},
      {"speed 0 still counts as rolling", 1, 0.0, 7, 7, -0.03},
      {"a negative speed only draws", 1, -0.01, 7, 7, -0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both fields are set for every case because DrawRunner changes them in the shared runner.
    runner.x = c.x;
    runner.closingSpeed = c.closingSpeed;
    Kit().ClearCalls();
    DrawRunner(c.flag);
    EXPECT_EQ(runner.x, c.expectedX);
    EXPECT_DOUBLE_EQ(runner.closingSpeed, c.expectedSpeed);
    // Drawn at the new position.
    const auto calls = Kit().Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The x in the first drawing call shows that the move comes before the drawing; drawn first,
    // it would still be the old x.
    EXPECT_EQ(calls[0].args[0], c.expectedX);
  }
}

TEST_F(DrawRunnerTest, TheCageTurnsAndTheRunnerChangesEveryTenFrames) {
  // No run has loaded pictures here, so made-up handles that differ from each other tell the cage
  // and the two runner pictures apart in the calls.
  cageImage = 31;
  runnerImage1 = 32;
  runnerImage2 = 33;
  runner.x = 100;
  runner.y = 200;
  const auto upright =
      std::vector<std::string>{Call("DrawImageRotated", {100, 200, 0.03, 0.0, 31, 1, 0}),
                               Call("DrawImageRotated", {100, 210, 0.015, 0.0, 32, 1, 0})};
  const auto turned =
      std::vector<std::string>{Call("DrawImageRotated", {100, 200, 0.03, 141.37166943, 31, 1, 0}),
                               Call("DrawImageRotated", {100, 210, 0.015, 0.0, 33, 1, 0})};
  // Calls 1 to 10 are upright, 11 to 20 turned, and 21 starts over. Going on to call 41 covers two
  // full cycles of 20 and the start of a third.
  for (int call = 1; call <= 41; ++call) {
    Kit().ClearCalls();
    DrawRunner(0);
    EXPECT_THAT(Kit().CallStrings(), ElementsAreArray((call - 1) % 20 < 10 ? upright : turned))
        << "call " << call;
  }
}

}  // namespace
}  // namespace cage_test
