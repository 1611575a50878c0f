// The two screens that follow a run: the game-over menu and the stage-clear screen.
#include "run/run.h"
#include "scene/scene_state.h"
#include "screens/screens.h"

namespace {

// Rewrites every item from the cursor, so the one just left goes back to x 100 and grey without
// being remembered.
void ApplyGameOverHighlight() {
  for (int i = 0; i < kGameOverItemCount; ++i) {
    ScreenText& item = gameOverItems[i];
    bool highlighted = i == gameOverCursor;
    item.x = highlighted ? 80 : 100;
    item.red = item.green = item.blue = highlighted ? 255 : 100;
  }
}

// Plays the last chosen stage again at once, on the course already read.
void RetryStage() {
  // A retry does not pass through StartStage, so the tune is started here. It has to come first,
  // because RunStage returns only when the run is over.
  PlayMusicFile(StageMusicFile(lastStage), kPlayBackground);
  RunStage();
}

}  // namespace

// These values must match the highlight for cursor 0, since ApplyGameOverHighlight does not run
// until a key moves or confirms the cursor.
ScreenText gameOverItems[kGameOverItemCount] = {
    {80, 150, "リトライ", 255, 255, 255},
    {100, 200, "ステージ選択に戻る", 100, 100, 100},
    {100, 250, "タイトルに戻る", 100, 100, 100},
};
int gameOverCursor = 0;
ScreenText gameOverHeading = {100, 50, "GAME OVER", 255, 255, 255};
ScreenText stageClearHeading = {130, 150, "STAGE CLEAR", 255, 255, 255};
ScreenText stageClearPrompt = {220, 250, "PUSH ENTER", 100, 100, 100};

void UpdateGameOverMenu() {
  // The cursor is already back on 0 when this returns, so the choice has to be taken from the
  // result. With no Enter it is -1, which matches no branch below.
  const int chosen = UpdateMenuCursor(gameOverCursor, kGameOverItemCount, ApplyGameOverHighlight);
  if (chosen == 0) {
    RetryStage();
  } else if (chosen == 1) {
    nextScene = SceneStageSelect;
  } else if (chosen == 2) {
    nextScene = SceneTitle;
  }
}

void DrawGameOverMenu() {
  // The fonts live for one draw only; without the releases at the end, each frame would leave two
  // more handles behind.
  int headingFont = CreateFontToHandle("メイリオ", 50, 5, 2, -1, -1, 0, -1);
  int itemFont = CreateFontToHandle("メイリオ", 30, 2, 2, -1, -1, 0, -1);
  DrawImageStretched(0, 0, 639, 479, gameOverImage, 0);
  DrawScreenText(gameOverHeading, headingFont);
  for (const ScreenText& item : gameOverItems) DrawScreenText(item, itemFont);
  ReleaseHandle(headingFont);
  ReleaseHandle(itemFont);
}

void UpdateStageClear() {
  // Only the frame in which Enter goes down counts, so holding it does not trigger this again.
  if (KeyPressed(kKeyEnter)) nextScene = SceneTitle;
}

void DrawStageClear() {
  int headingFont = CreateFontToHandle("Jokerman", 50, 5, 2, -1, -1, 0, -1);
  int promptFont = CreateFontToHandle("メイリオ", 30, 2, 2, -1, -1, 0, -1);
  DrawScreenText(stageClearHeading, headingFont);
  DrawScreenText(stageClearPrompt, promptFont);
  ReleaseHandle(headingFont);
  ReleaseHandle(promptFont);
}
