// The game shell on the scripted kit: start-up, the outer frame loop, the key counters, scene
// changes with their pictures, the stage start and shutdown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "course/course.h"
#include "game_fixture.h"
#include "screens/screens.h"

namespace cage_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The tests use this key to watch a counter without steering a menu or a run.
constexpr int kKeyA = 30;  // a key the game never reads

class ShellTest : public GameTest {};

// The callback-free run of two frames covers start-up and one full pass of the loop.
// CallsOfFrame(1) takes in everything up to and including the first PresentFrame, so the start-up
// calls and the title's two pictures all belong to frame 1.
TEST_F(ShellTest, StartsTheKitLoadsTheTitleAndRunsEachFrameInOrder) {
  EXPECT_EQ(PlayGame(2), 0);
  EXPECT_THAT(CallsOfFrame(1),
              ElementsAre(Call("ChangeWindowMode", {1}), Call("KitInit", {}),
                          Call("SelectBackBuffer", {-2}), Call("LoadImage", "画像/title.jpg", {0}),
                          Call("LoadImage", "画像/back.jpg", {0}), Call("PresentFrame", {})));
  // The first frame: no scene switch, the title updated and drawn.
  std::vector<std::string> ops;
  // The raw `frame` field is one lower than the number CallsOfFrame takes: the calls marked 1 are
  // those made after the first PresentFrame, up to and including the second.
  for (const auto& call : Kit().Calls()) {
    if (call.frame == 1) ops.push_back(call.op);
  }
  EXPECT_THAT(ops, ElementsAre("PumpMessages", "ClearScreen", "ReadKeyboard", "DrawImage",
                               "DrawImageStretched", "DrawText", "PresentFrame"));
}

TEST_F(ShellTest, KeyCounterCountsHeldFramesAndDropsToZeroOnRelease) {
  Input().HoldKey(kKeyA, 3, 7);    // held five frames
  Input().HoldKey(kKeyA, 10, 10);  // tapped for one
  std::vector<int> seen;
  // The callback runs once for each presented frame, so seen[i] belongs to frame i + 1. The hold
  // from frame 3 to 7 gives 1 to 5, frame 8 drops to 0, and the tap in frame 10 gives a single 1.
  PlayGame(12, [&](int) { seen.push_back(keyHeldFrames[kKeyA]); });
  // Frame 1 is presented before the keyboard is first read.
  EXPECT_THAT(seen, ElementsAre(0, 0, 1, 2, 3, 4, 5, 0, 0, 1, 0, 0));
}

TEST_F(ShellTest, EveryOneOfTheKeyCodesIsCounted) {
  std::vector<int> afterThree, afterRelease;
  PlayGame(5, [&](int frame) {
    // Keys put into heldKeys from the callback are first read in the following frame. Inserted in
    // frame 1, they are counted in frames 2, 3 and 4, which makes 3.
    if (frame == 1) {
      for (int code = 0; code < kKeyCount; ++code) heldKeys.insert(code);
    }
    // The counters are copied before the keys are let go; the release shows in the next read, that
    // of frame 5.
    if (frame == 4) {
      afterThree.assign(keyHeldFrames, keyHeldFrames + kKeyCount);
      heldKeys.clear();
    }
    if (frame == 5) afterRelease.assign(keyHeldFrames, keyHeldFrames + kKeyCount);
  });
  EXPECT_THAT(afterThree, ElementsAreArray(std::vector<int>(kKeyCount, 3)));
  EXPECT_THAT(afterRelease, ElementsAreArray(std::vector<int>(kKeyCount, 0)));
}

TEST_F(ShellTest, KeyCountersStandStillDuringARun) {
  WriteStage(1, CourseBuilder().Bytes());  // nothing to stand on: the run is lost quickly
  const int runStart = ChooseStage(1);
  Input().HoldKey(kKeyA, 2, 10000);
  Input().HoldKey(kKeySpace, 2, 10000);
  std::vector<int> duringRun;
  // Stays -1 if the game-over scene is never reached, which fails the comparison with runStart
  // below.
  int firstAfterRun = -1;
  PlayGame(runStart + 80, [&](int) {
    // Samples are taken only while a run phase is set, so the menu frames before the run, where
    // the counter still climbs, stay out of the list.
    if (runPhase != RunPhaseNone) duringRun.push_back(keyHeldFrames[kKeyA]);
    if (currentScene == SceneGameOver && firstAfterRun < 0) firstAfterRun = keyHeldFrames[kKeyA];
  });
  // Held since frame 2: the counter read runStart - 1 when the run began and goes on from there.
  ASSERT_FALSE(duringRun.empty());
  // Each() also accepts an empty list, so the check above that a run was seen at all is what gives
  // this one its meaning.
  EXPECT_THAT(duringRun, ::testing::Each(runStart - 1));
  // The first game-over frame adds exactly one to the frozen value; the frames spent in the run
  // are not made up for.
  EXPECT_EQ(firstAfterRun, runStart);
  EXPECT_EQ(keyHeldFrames[kKeySpace], keyHeldFrames[kKeyA]);
}

// Enter is pressed in frame 2. That frame ends with nextScene set and currentScene unchanged;
// frame 3 ends with the scene changed and the request back at SceneNone.
TEST_F(ShellTest, ASceneRequestTakesEffectInTheNextFrame) {
  PressAt(kKeyEnter, 2);
  std::vector<std::pair<SceneId, SceneId>> scenes;
  int titlePictures[2] = {};
  PlayGame(4, [&](int frame) {
    scenes.push_back({currentScene, nextScene});
    // The title's handles are noted in frame 2, the last frame in which the title owns them,
    // because frame 3 releases them and the expectation below needs their numbers.
    if (frame == 2) titlePictures[0] = titleImage, titlePictures[1] = titleBackImage;
  });
  EXPECT_THAT(
      scenes,
      ElementsAre(std::pair{SceneTitle, SceneNone}, std::pair{SceneTitle, SceneStageSelect},
                  std::pair{SceneStageSelect, SceneNone}, std::pair{SceneStageSelect, SceneNone}));
  // The frame of the request still draws the title; the next one switches, then draws the select.
  EXPECT_THAT(CallsOfFrame(2, {"DrawText", "CreateFontToHandle", "LoadImage", "ReleaseHandle"}),
              ElementsAre(Call("DrawText", "PUSH ENTER", {280, 400, Colour(0, 0, 255), 0})));
  // Both old pictures go before the new ones are loaded. The later font pair comes from drawing
  // the select, and DrawText is in the filter to show that the title's text is no longer drawn.
  EXPECT_THAT(
      CallsOfFrame(3, {"ReleaseHandle", "LoadImage", "CreateFontToHandle", "DrawText"}),
      ElementsAre(Call("ReleaseHandle", {double(titlePictures[0])}),
                  Call("ReleaseHandle", {double(titlePictures[1])}),
                  Call("LoadImage", "画像/title.jpg", {0}), Call("LoadImage", "画像/back.jpg", {0}),
                  ::testing::StartsWith("CreateFontToHandle("),
                  ::testing::StartsWith("ReleaseHandle(")));
}

// Counts live handles over many round trips, so that a picture or font left behind by a switch or
// a draw would show up as a rising number.
TEST_F(ShellTest, TripsBetweenTitleAndStageSelectKeepTwoScenePicturesAtATime) {
  constexpr int kTrips = 25;
  constexpr int kFramesPerTrip = 6;  // Enter on the title, Up to "戻る", Enter on the select
  int switches = 0;
  SceneId last = SceneTitle;
  std::vector<int> liveCounts;
  // The extra frame is needed for the last switch: trip 25 asks for the title in frame 150, and
  // the change takes effect in frame 151.
  PlayGame(kTrips * kFramesPerTrip + 1, [&](int frame) {
    liveCounts.push_back(Kit().LiveHandleCount());
    if (currentScene != last) ++switches;
    last = currentScene;
    // Clearing first limits each key to one frame, so its counter starts from 0 again before the
    // next press.
    heldKeys.clear();
    switch (frame % kFramesPerTrip) {
      case 1:
        heldKeys.insert(kKeyEnter);  // seen by the title
        break;
      case 3:
        // One Up from the first item wraps round to the last, so a single press is enough to reach
        // "戻る".
        heldKeys.insert(kKeyUp);
        break;
      case 5:
        heldKeys.insert(kKeyEnter);  // seen by the select, on "戻る"
        break;
    }
  });
  EXPECT_EQ(switches, 2 * kTrips);
  // The count holds in every frame, including those with a switch and those where the select has
  // made and released its font.
  EXPECT_THAT(liveCounts, ::testing::Each(2));
  int loads = 0;
  for (const auto& call : Kit().Calls()) loads += call.op == "LoadImage";
  // Two loads at start-up and two for each switch: 2 + 2 * 50 = 102.
  EXPECT_EQ(loads, 2 + 2 * switches);
}

// The parameter is true to close on the stage select and false to close on the title.
class CloseOnMenuTest : public GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CloseOnMenuTest, ClosingTheWindowReleasesTheScenesPicturesThenEndsTheKit) {
  const bool onStageSelect = GetParam();
  if (onStageSelect) PressAt(kKeyEnter, 2);
  int held[2] = {};
  // The callback overwrites `held` in every frame, so it ends with the handles of the last frame
  // presented, which are the ones shutdown has to release.
  EXPECT_EQ(PlayGame(4,
                     [&](int) {
                       held[0] = onStageSelect ? selectTitleImage : titleImage;
                       held[1] = onStageSelect ? selectBackImage : titleBackImage;
                     }),
            0);
  EXPECT_EQ(currentScene, onStageSelect ? SceneStageSelect : SceneTitle);
  const auto calls = Kit().CallStrings();
  // Without three calls, the iterator arithmetic on the next line would start before the beginning
  // of the vector.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(calls.end() - 3, calls.end()),
              ElementsAre(Call("ReleaseHandle", {double(held[0])}),
                          Call("ReleaseHandle", {double(held[1])}), Call("KitEnd", {})));
}

INSTANTIATE_TEST_SUITE_P(TitleAndStageSelect, CloseOnMenuTest, ::testing::Bool());

struct StageStart {
  int stage;
  const char* file;
  const char* music;
};

class StageStartTest : public GameTest, public ::testing::WithParamInterface<StageStart> {};

TEST_P(StageStartTest, ReadsTheStageFileClosesItStartsTheMusicAndRunsInTheSameFrame) {
  const StageStart& s = GetParam();
  // All four files exist and differ only in the marked cell, so courseCode[0][s.stage] being 1
  // tells which of them was read.
  for (int stage = 1; stage <= 4; ++stage) {
    // Each stage file marks itself with a block in column 0 at the cell of its number.
    WriteStage(stage, CourseBuilder().Cell(0, stage).Bytes());
  }
  const int runStart = ChooseStage(s.stage);
  // The -1 makes the test fail if the callback never reaches frame runStart, since the expected
  // count is 0.
  int openFilesDuringRun = -1;
  std::string musicDuringRun;
  PlayGame(runStart + 3, [&](int frame) {
    if (frame != runStart) return;
    openFilesDuringRun = Kit().OpenFileCount();
    musicDuringRun = Kit().Music();
  });
  EXPECT_EQ(lastStage, s.stage);
  // Relies on the four stage scenes having consecutive values: stage 3 is SceneStage1 + 2.
  EXPECT_EQ(currentScene, SceneStage1 + s.stage - 1);
  EXPECT_EQ(courseCode[0][s.stage], 1);
  EXPECT_EQ(openFilesDuringRun, 0);
  EXPECT_EQ(musicDuringRun, s.music);
  EXPECT_THAT(
      CallsOfFrame(runStart, {"OpenReadFile", "CloseReadFile", "PlayMusicFile"}),
      ElementsAre(Call("OpenReadFile", s.file, {0}), ::testing::StartsWith("CloseReadFile("),
                  Call("PlayMusicFile", s.music, {1})));
  // The run's first picture is loaded in that same frame, after the music started.
  auto frameCalls = CallsOfFrame(runStart, {"PlayMusicFile", "LoadImage"});
  // Guards the index below; frameCalls[0] is the music call and frameCalls[1] the first picture.
  ASSERT_GE(frameCalls.size(), 2u);
  EXPECT_EQ(frameCalls[1], Call("LoadImage", "画像/back.jpg", {0}));
}

// Stages 1 and 3 share one tune, and stages 2 and 4 the other. The lambda names the cases Stage1
// to Stage4 in the test output.
INSTANTIATE_TEST_SUITE_P(
    Stages, StageStartTest,
    ::testing::Values(StageStart{1, "ステージ/Stage1.txt", "音楽/てってこハムスター.mid"},
                      StageStart{2, "ステージ/Stage2.txt", "音楽/runMusic.mid"},
                      StageStart{3, "ステージ/Stage3.txt", "音楽/てってこハムスター.mid"},
                      StageStart{4, "ステージ/Stage4.txt", "音楽/runMusic.mid"}),
    [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });

class MissingStageTest : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(MissingStageTest, AMissingStageFileEndsTheProcessWithStatusOne) {
  const int missing = GetParam();
  for (int stage = 1; stage <= 4; ++stage) {
    // The other three files are written, so the exit can only be put down to the chosen stage's
    // own file.
    if (stage != missing) WriteStage(stage, CourseBuilder().Floor(1).Bytes());
  }
  const int runStart = ChooseStage(missing);
  // EXPECT_EXIT runs the game in a child process, so its exit does not end the test program. The
  // stage files must therefore be written before this line.
  EXPECT_EXIT(PlayGame(runStart + 5), ::testing::ExitedWithCode(1), "");
}

INSTANTIATE_TEST_SUITE_P(Stages, MissingStageTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace cage_test
