// A stage file given to the game, headless through `cagerunner-sim play --stage`: Enter on the
// title plays it at once, game over retries it, the menus lead back to the four stages, a clear
// shows the stage-clear screen; a file that cannot be read ends the program before it starts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "harness.h"

namespace e2e {
namespace {

std::vector<std::string> Lines(std::initializer_list<std::string> lines) { return lines; }

// A copy of shipped stage `stage` under a name that is no CP932 path, as a designer's may be.
fs::path GivenCopy(int stage) {
  const fs::path path =
      ScratchDir("given-stage") / ("ステージ案 « " + std::to_string(stage) + ".txt");
  fs::copy_file(StageFile(stage), path, fs::copy_options::overwrite_existing);
  return path;
}

int FramesUntilLost(const fs::path& stageFile) {
  const std::string end = TraceEndWithoutInput(stageFile);
  EXPECT_EQ(end.rfind("end,gameover,", 0), 0u) << end;
  return std::stoi(end.substr(end.rfind(',') + 1));
}

TEST(GivenStage, EnterOnTheTitlePlaysItAndAClearShowsTheStageClearScreen) {
  const fs::path stage = GivenCopy(3);
  Keys keys;
  keys.Press(2, "enter");
  keys.Hold(SolvedSpaceFrames(stage), "space", 2);
  const int clear = 2 + kRunFramesOfAClear + 2;
  keys.Press(clear + 3, "enter");
  ProcessResult played = Play(keys.str(), {"--data", DataDir().string(), "--stage", stage.string(),
                                           "--close-at", std::to_string(clear + 10)});
  EXPECT_EQ(played.status, 0) << played.errors;
  EXPECT_EQ(played.lines, Lines({SceneLine(3, "SceneStage1"), SceneLine(clear, "SceneStageClear"),
                                 SceneLine(clear + 4, "SceneTitle"), "exit,0"}));
}

TEST(GivenStage, GameOverRetriesItAndTheStageSelectPlaysTheShippedStages) {
  const fs::path stage = GivenCopy(4);
  const int lost = FramesUntilLost(stage);
  const int lostShipped = e2e::FramesUntilLost(1);
  ASSERT_NE(lost, lostShipped);
  Keys keys;
  keys.Press(2, "enter");
  const int gameOver = 2 + lost + 2;
  const int retry = gameOver + 3;
  keys.Press(retry, "enter");
  const int gameOver2 = retry + lost + 1;
  // "ステージ選択に戻る", then ステージ1 of the four.
  keys.Press(gameOver2 + 2, "down").Press(gameOver2 + 4, "enter");
  const int select = gameOver2 + 5;
  keys.Press(select + 2, "enter");
  const int gameOver3 = select + 2 + lostShipped + 2;
  ProcessResult played = Play(keys.str(), {"--data", DataDir().string(), "--stage", stage.string(),
                                           "--close-at", std::to_string(gameOver3 + 5)});
  EXPECT_EQ(played.status, 0) << played.errors;
  EXPECT_EQ(played.lines,
            Lines({SceneLine(3, "SceneStage1"), SceneLine(gameOver, "SceneGameOver"),
                   SceneLine(gameOver2, "SceneGameOver"), SceneLine(select, "SceneStageSelect"),
                   SceneLine(select + 3, "SceneStage1"), SceneLine(gameOver3, "SceneGameOver"),
                   "exit,0"}));
}

TEST(GivenStage, AFileThatCannotBeReadEndsWithOneLineAndStatusOne) {
  const fs::path folder = ScratchDir("given-stage-folder");
  for (const std::string& path : {(folder / "missing.txt").string(), folder.string()}) {
    const fs::path keys = folder / "keys.txt";
    std::ofstream(keys) << "2 enter\n";
    for (const ProcessResult& result :
         {RunCommand({CAGE_SIM, "play", keys.string(), "--stage", path}),
          RunCommand({CAGE_GAME, path})}) {
      EXPECT_EQ(result.status, 1) << path;
      EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1)
          << path << ": " << result.errors;
      EXPECT_NE(result.errors.find(path), std::string::npos) << result.errors;
    }
  }
}

}  // namespace
}  // namespace e2e
