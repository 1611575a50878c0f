// The scene state the shell, the scenes and the run all read and write: which scene is showing
// and which comes next, the held keys, the given stage and each scene's pictures. It sits below
// every other part of the game, so each of them includes downward only.
#pragma once

#include "kit/kit.h"

enum SceneId : int {
  SceneTitle = 0,
  SceneStageSelect = 1,
  SceneStage1 = 2,
  SceneStage2 = 3,
  SceneStage3 = 4,
  SceneStage4 = 5,
  SceneGameOver = 6,
  SceneStageClear = 7,
  SceneNone = 8,  // no change pending; only ever a value of nextScene
};

constexpr int kKeyCount = 256;

// Consecutive outer frames, up to and including this one, that each key has been down;
// exactly 1 means the key went down in this frame.
extern int keyHeldFrames[kKeyCount];
extern SceneId currentScene;
extern SceneId nextScene;

// A stage file given to the game to play instead of the four (a path as OpenReadFile takes it),
// set before GameMain; nullptr plays the four stages only. Enter on the title starts it.
extern const char* givenStageFile;
// The stage starting is the given one (started from the title), not one of the four.
extern bool playingGivenStage;

// Scene pictures, each valid only while its scene is current (-1 when loading failed).
extern int titleImage;
extern int titleBackImage;
extern int selectTitleImage;
extern int selectBackImage;
extern int gameOverImage;

// The files of stages 1 to 4, and the pictures of the title and the stage select.
extern const char* const kStageFiles[4];
extern const char kTitlePictureFile[];
extern const char kTitleBackPictureFile[];

// The music of stage 1 to 4: stages 1 and 3 share one tune, stages 2 and 4 the other.
const char* StageMusicFile(int stage);
// The scene's name as the code spells it ("SceneStageSelect"), for tools and diagnostics.
const char* SceneName(SceneId scene);
