// The whole game as a player meets it, headless through `cagerunner-sim play`: every stage cleared
// from the title, losing and retrying, closing the window in every scene, and a missing stage
// file. What each screen shows is in screens_e2e_test.cpp; damaged data is in tests/reliability.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "harness.h"

namespace e2e {
namespace {

// EXPECT_EQ cannot deduce a type from a bare braced list, so this turns the expected lines into
// the vector that played.lines is compared with.
std::vector<std::string> Lines(std::initializer_list<std::string> lines) { return lines; }

class EveryStage : public testing::TestWithParam<int> {};

TEST_P(EveryStage, IsClearedFromTheTitleWithTheSolvedInputs) {
  const int stage = GetParam();
  std::set<int> space = SolvedSpaceFrames(StageFile(stage));
  // With no solved inputs the run could only be lost, so the test stops here instead of failing
  // later on the scene lines.
  ASSERT_FALSE(space.empty()) << "solve found no inputs for stage " << stage;

  Keys keys;
  int enter = keys.ToStage(stage);
  // The solved frames count from the start of the run; passing enter shifts them to the frames of
  // the whole session.
  keys.Hold(space, "space", enter);
  int clear = enter + kRunFramesOfAClear + 2;  // the run's last frame is presented again first
  keys.Press(clear + 3, "enter");
  ProcessResult played =
      Play(keys.str(), {"--data", DataDir().string(), "--close-at", std::to_string(clear + 10)});

  EXPECT_EQ(played.status, 0) << played.errors;
  EXPECT_EQ(played.lines, Lines({SceneLine(3, "SceneStageSelect"),
                                 SceneLine(enter + 1, "SceneStage" + std::to_string(stage)),
                                 SceneLine(clear, "SceneStageClear"),
                                 SceneLine(clear + 4, "SceneTitle"), "exit,0"}));
}

INSTANTIATE_TEST_SUITE_P(Stages, EveryStage, testing::Values(1, 2, 3, 4));

TEST(LosingAndRetrying, RetriesTwiceThenGoesBackThroughTheMenus) {
  // No key is pressed during the runs below, so each one lasts as long as a run without input, and
  // every later frame can be computed from these two lengths.
  const int lost1 = FramesUntilLost(1);
  const int lost2 = FramesUntilLost(2);
  Keys keys;
  int enter = keys.ToStage(1);
  int gameOver = enter + lost1 + 2;
  // "リトライ" is highlighted: Enter plays the stage again at once, from inside the menu.
  int retry1 = gameOver + 3;
  keys.Press(retry1, "enter");
  // A retry reaches game over one frame sooner than a run entered from the stage select: + 1 here,
  // + 2 above. With enter 10 and lost1 100, game over comes at 112, Enter at 115 and the second
  // game over at 216.
  int gameOver2 = retry1 + lost1 + 1;
  int retry2 = gameOver2 + 3;
  keys.Press(retry2, "enter");
  int gameOver3 = retry2 + lost1 + 1;
  // "ステージ選択に戻る", then stage 2 (one Down), lost again, then "タイトルに戻る".
  keys.Press(gameOver3 + 2, "down").Press(gameOver3 + 4, "enter");
  int select = gameOver3 + 5;
  keys.Press(select + 2, "down").Press(select + 4, "enter");
  int stage2 = select + 5;
  // select + 4 is the frame of the Enter that starts stage 2, so this is the same sum as for the
  // first game over.
  int gameOver4 = select + 4 + lost2 + 2;
  keys.Press(gameOver4 + 2, "down").Press(gameOver4 + 4, "down").Press(gameOver4 + 6, "enter");
  int title = gameOver4 + 7;

  ProcessResult played =
      Play(keys.str(), {"--data", DataDir().string(), "--close-at", std::to_string(title + 5)});
  EXPECT_EQ(played.status, 0) << played.errors;
  // The retries add no SceneStage1 line, because they run inside the game-over scene; three
  // SceneGameOver lines therefore follow one another.
  EXPECT_EQ(played.lines,
            Lines({SceneLine(3, "SceneStageSelect"), SceneLine(enter + 1, "SceneStage1"),
                   SceneLine(gameOver, "SceneGameOver"), SceneLine(gameOver2, "SceneGameOver"),
                   SceneLine(gameOver3, "SceneGameOver"), SceneLine(select, "SceneStageSelect"),
                   SceneLine(stage2, "SceneStage2"), SceneLine(gameOver4, "SceneGameOver"),
                   SceneLine(title, "SceneTitle"), "exit,0"}));
}

TEST(ClosingTheWindow, EndsWithStatusZeroInEveryScene) {
  const int lost = FramesUntilLost(1);
  std::set<int> space = SolvedSpaceFrames(StageFile(1));
  struct Case {
    const char* scene;
    Keys keys;
    int closeAt;
    std::string lastScene;
  };
  std::vector<Case> cases;
  // An empty lastScene skips the scene check: closing on the title happens before any scene line
  // is printed.
  cases.push_back({"title", Keys(), 5, ""});
  {
    Keys k;
    k.Press(2, "enter");
    cases.push_back({"stage select", k, 8, "SceneStageSelect"});
  }
  {
    Keys k;
    int enter = k.ToStage(1);
    cases.push_back({"run", k, enter + 50, "SceneStage1"});
    cases.push_back({"game over", k, enter + lost + 3, "SceneGameOver"});
    // The extra Enter goes into a copy, so the key script of the plain game-over case stays as it
    // was.
    Keys retry = k;
    retry.Press(enter + lost + 5, "enter");
    // The window closes 15 frames into the second run, yet the last scene line is still
    // SceneGameOver, since a retry announces no scene.
    cases.push_back({"retried run", retry, enter + lost + 20, "SceneGameOver"});
  }
  {
    Keys k;
    int enter = k.ToStage(1);
    k.Hold(space, "space", enter);
    // This frame has to fall before the clear at enter + kRunFramesOfAClear + 2, or the last scene
    // would be SceneStageClear.
    cases.push_back({"closing phase", k, enter + 2900, "SceneStage1"});
    cases.push_back({"stage clear", k, enter + kRunFramesOfAClear + 5, "SceneStageClear"});
  }
  for (const Case& c : cases) {
    ProcessResult played =
        Play(c.keys.str(), {"--data", DataDir().string(), "--close-at", std::to_string(c.closeAt)});
    EXPECT_EQ(played.status, 0) << c.scene << "\n" << played.errors;
    ASSERT_FALSE(played.lines.empty()) << c.scene;
    EXPECT_EQ(played.lines.back(), "exit,0") << c.scene;
    if (!c.lastScene.empty()) {
      // Guards the index below: with a single line, size() - 2 would wrap around to a huge
      // unsigned value.
      ASSERT_GE(played.lines.size(), 2u) << c.scene;
      // The line before "exit,0" names the last scene entered; from "8,SceneStageSelect" the text
      // after the comma is kept.
      std::string last = played.lines[played.lines.size() - 2];
      EXPECT_EQ(last.substr(last.find(',') + 1), c.lastScene) << c.scene;
    }
  }
}

TEST(MissingStageFile, EndsWithStatusOneWhileTheOtherStagesStillPlay) {
  fs::path data = ScratchDir("data-without-stage3");
  // The file is removed from a scratch copy, so the data folder the other tests use keeps all its
  // stages.
  fs::copy(DataDir(), data, fs::copy_options::recursive);
  fs::remove(data / "ステージ" / "Stage3.txt");

  Keys toStage3;
  int enter = toStage3.ToStage(3);
  ProcessResult missing = Play(toStage3.str(), {"--data", data.string(), "--close-at", "100"});
  EXPECT_EQ(missing.status, 1);
  // The scene is announced before the missing file ends the game, so its line still comes ahead of
  // "exit,1".
  EXPECT_EQ(missing.lines, Lines({SceneLine(3, "SceneStageSelect"),
                                  SceneLine(enter + 1, "SceneStage3"), "exit,1"}));

  Keys toStage1;
  enter = toStage1.ToStage(1);
  // Frame 100 must come before the run without input is lost, otherwise a SceneGameOver line would
  // appear too.
  ProcessResult other = Play(toStage1.str(), {"--data", data.string(), "--close-at", "100"});
  EXPECT_EQ(other.status, 0) << other.errors;
  EXPECT_EQ(other.lines, Lines({SceneLine(3, "SceneStageSelect"),
                                SceneLine(enter + 1, "SceneStage1"), "exit,0"}));
}

}  // namespace
}  // namespace e2e
