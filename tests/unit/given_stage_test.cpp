// A stage given to the game (a file named on the command line or a stage link): Enter on the
// title starts it at once as stage 1, game over retries it, and the menus lead back to the four.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "course/course.h"
#include "game_fixture.h"
#include "screens/screens.h"

namespace cage_test {
namespace {

using ::testing::ElementsAre;

constexpr char kStage1Music[] = "音楽/てってこハムスター.mid";

class GivenStageTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Each stage file marks itself with a block in column 0 at a cell of its own.
    WriteStage(1, CourseBuilder().Cell(0, 1).Bytes());
    givenStageFile = "given.txt";
  }
  // Presses Enter two frames after the first frame presented in `scene`, once.
  void EnterOnceIn(SceneId scene, int frame, int& pressedAt) {
    if (pressedAt == 0 && currentScene == scene) {
      pressedAt = frame + 2;
      PressAt(kKeyEnter, pressedAt);
    }
  }
};

TEST_F(GivenStageTest, EnterOnTheTitleStartsTheGivenStageWithStageOnesMusic) {
  WriteDataFile("given.txt", CourseBuilder().Floor(1).Cell(0, 7).Bytes());
  PressAt(kKeyEnter, 2);
  PlayGame(5);
  EXPECT_EQ(currentScene, SceneStage1);
  EXPECT_EQ(lastStage, 1);
  EXPECT_EQ(courseCode[0][7], 1);
  EXPECT_EQ(courseCode[0][1], 0);
  EXPECT_THAT(
      CallsOfFrame(3, {"OpenReadFile", "CloseReadFile", "PlayMusicFile"}),
      ElementsAre(Call("OpenReadFile", "given.txt", {0}), ::testing::StartsWith("CloseReadFile("),
                  Call("PlayMusicFile", kStage1Music, {1})));
}

TEST_F(GivenStageTest, RetryPlaysTheGivenStageAgainAndTheStageSelectPlaysTheShippedOnes) {
  WriteDataFile("given.txt", CourseBuilder().Cell(0, 7).Bytes());  // lost at once
  PressAt(kKeyEnter, 2);
  int retryAt = 0;
  int selectAt = 0;
  int stage1At = 0;
  PlayGame(400, [&](int frame) {
    if (retryAt == 0) return EnterOnceIn(SceneGameOver, frame, retryAt);
    if (frame < retryAt + 40) return;  // the retried run is lost again
    if (selectAt == 0 && currentScene == SceneGameOver) {
      selectAt = frame + 2;
      PressAt(kKeyDown, selectAt);
      PressAt(kKeyEnter, selectAt + 2);
    }
    if (selectAt != 0) EnterOnceIn(SceneStageSelect, frame, stage1At);
  });
  ASSERT_NE(stage1At, 0);
  std::vector<std::string> opened;
  for (const auto& call : Kit().Calls()) {
    if (call.op == "OpenReadFile") opened.push_back(call.text);
  }
  // The retry plays on the course already read, as for the four stages.
  EXPECT_THAT(opened, ElementsAre("given.txt", "ステージ/Stage1.txt"));
  EXPECT_EQ(courseCode[0][1], 1);
  EXPECT_THAT(CallsOfFrame(retryAt, {"PlayMusicFile"}),
              ::testing::Contains(Call("PlayMusicFile", kStage1Music, {1})));
}

TEST_F(GivenStageTest, AClearShowsTheStageClearScreenAndEnterGoesBackToTheTitle) {
  WriteDataFile("given.txt", CourseBuilder().Floor(1).Bytes());
  PressAt(kKeyEnter, 2);
  int titleAt = 0;
  SceneId sceneAfterRun = SceneNone;
  PlayGame(3200, [&](int frame) {
    if (sceneAfterRun == SceneNone && currentScene != SceneTitle && currentScene != SceneStage1) {
      sceneAfterRun = currentScene;
    }
    EnterOnceIn(SceneStageClear, frame, titleAt);
  });
  EXPECT_EQ(sceneAfterRun, SceneStageClear);
  EXPECT_EQ(currentScene, SceneTitle);
}

TEST_F(GivenStageTest, AMissingGivenStageEndsTheProcessWithStatusOne) {
  PressAt(kKeyEnter, 2);
  EXPECT_EXIT(PlayGame(6), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace cage_test
