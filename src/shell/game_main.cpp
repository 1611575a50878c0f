// The program's entry into the game and the outer frame loop.
#include "run/run.h"
#include "screens/screens.h"
#include "shell/shell.h"

namespace {

// A key down for two frames and then let go counts 1, 2, 0. The counts stand still while RunStage
// runs, as it has a loop of its own.
void CountHeldKeys(const char* snapshot) {
  for (int code = 0; code < kKeyCount; ++code) {
    keyHeldFrames[code] = snapshot[code] != 0 ? keyHeldFrames[code] + 1 : 0;
  }
}

void DrawCurrentScene() {
  switch (currentScene) {
    case SceneTitle:
      DrawTitle();
      break;
    case SceneStageSelect:
      DrawStageSelect();
      break;
    case SceneStage1:
    case SceneStage2:
    case SceneStage3:
    case SceneStage4:
      // Plays the whole run within this one call, presenting its own frames; the scene it leaves
      // in nextScene is taken up by the next UpdateScene.
      RunStage();
      break;
    case SceneGameOver:
      DrawGameOverMenu();
      break;
    case SceneStageClear:
      DrawStageClear();
      break;
    case SceneNone:
      break;
  }
}

}  // namespace

int GameMain() {
  ChangeWindowMode(1);
  KitInit();
  SelectBackBuffer(-2);
  // UpdateScene loads pictures only on a change, so the first scene's are loaded here.
  LoadSceneImages();

  char keyboard[kKeyCount] = {};
  while (true) {
    if (PresentFrame() != 0) break;
    if (PumpMessages() != 0) break;
    if (ClearScreen() != 0) break;
    ReadKeyboard(keyboard);
    // Must come before UpdateScene, whose menus look for a count of exactly 1.
    CountHeldKeys(keyboard);
    UpdateScene();
    DrawCurrentScene();
  }

  ReleaseSceneImages();
  KitEnd();
  return 0;
}
