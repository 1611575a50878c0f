// The scene state machine: scene changes, scene pictures and the start of a stage.
#include <cstdlib>

#include "course/course.h"
#include "screens/screens.h"
#include "shell/shell.h"

namespace {

bool IsStageScene(SceneId scene) { return scene >= SceneStage1 && scene <= SceneStage4; }

// Reads the stage's course and starts its music; the run itself follows in this frame's draw step.
// A stage file that cannot be opened ends the game at once with status 1. The given stage plays
// to stage 1's music.
void StartStage() {
  int stage = currentScene - 1;
  int file = OpenReadFile(playingGivenStage ? givenStageFile : kStageFiles[stage - 1], 0);
  if (file == 0) std::exit(1);
  ReadCourseFile(file);
  CloseReadFile(file);
  PlayMusicFile(StageMusicFile(stage), kPlayBackground);
}

}  // namespace

void LoadSceneImages() {
  switch (currentScene) {
    case SceneTitle:
      titleImage = LoadImage(kTitlePictureFile, 0);
      titleBackImage = LoadImage(kTitleBackPictureFile, 0);
      break;
    case SceneStageSelect:
      selectTitleImage = LoadImage(kTitlePictureFile, 0);
      selectBackImage = LoadImage(kTitleBackPictureFile, 0);
      break;
    case SceneGameOver:
      gameOverImage = LoadImage("images/test_gameover.JPG", 0);
      PlayMusicFile("音楽/gameover.mid", kPlayBackground);
      break;
    default:
      break;
  }
}

void ReleaseSceneImages() {
  switch (currentScene) {
    case SceneTitle:
      ReleaseHandle(titleImage);
      ReleaseHandle(titleBackImage);
      break;
    case SceneStageSelect:
      ReleaseHandle(selectTitleImage);
      ReleaseHandle(selectBackImage);
      break;
    case SceneGameOver:
      ReleaseHandle(gameOverImage);
      StopMusicFile();
      break;
    default:
      break;
  }
}

void UpdateScene() {
  if (nextScene != SceneNone) {
    ReleaseSceneImages();
    currentScene = nextScene;
    nextScene = SceneNone;
    LoadSceneImages();
  }

  switch (currentScene) {
    case SceneTitle:
      UpdateTitle();
      break;
    case SceneStageSelect:
      UpdateStageSelect();
      break;
    case SceneGameOver:
      UpdateGameOverMenu();
      break;
    case SceneStageClear:
      UpdateStageClear();
      break;
    default:
      if (IsStageScene(currentScene)) StartStage();
      break;
  }
}
