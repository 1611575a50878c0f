// The scene state's storage and the names and tunes of the scenes.
#include "scene/scene_state.h"

int keyHeldFrames[kKeyCount] = {};
SceneId currentScene = SceneTitle;
// No change is pending at start, so the first UpdateScene loads nothing for the title.
SceneId nextScene = SceneNone;
const char* givenStageFile = nullptr;
bool playingGivenStage = false;

int titleImage = -1;
int titleBackImage = -1;
int selectTitleImage = -1;
int selectBackImage = -1;
int gameOverImage = -1;

// Indexed by stage number less one: stage 3 is entry 2.
const char* const kStageFiles[4] = {
    "ステージ/Stage1.txt",
    "ステージ/Stage2.txt",
    "ステージ/Stage3.txt",
    "ステージ/Stage4.txt",
};
const char kTitlePictureFile[] = "画像/title.jpg";
const char kTitleBackPictureFile[] = "画像/back.jpg";

const char* StageMusicFile(int stage) {
  return stage % 2 == 1 ? "音楽/てってこハムスター.mid" : "音楽/runMusic.mid";
}

const char* SceneName(SceneId scene) {
  static const char* const kNames[] = {
      "SceneTitle",  "SceneStageSelect", "SceneStage1",     "SceneStage2", "SceneStage3",
      "SceneStage4", "SceneGameOver",    "SceneStageClear", "SceneNone",
  };
  // The table follows the order of the enum's values, so a new scene needs its name at the same
  // position. The range test keeps a value cast from outside, such as 9, from reading past the
  // table.
  return scene >= SceneTitle && scene <= SceneNone ? kNames[scene] : "SceneUnknown";
}
