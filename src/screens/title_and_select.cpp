// The title screen and the stage-select menu.
#include "scene/scene_state.h"
#include "screens/screens.h"

namespace {

// Where each item stands when it is not highlighted; the highlighted one stands 20 pixels left.
const int kStageSelectNormalX[kStageSelectItemCount] = {150, 150, 350, 350, 280};
constexpr int kHighlightShift = 20;

void ApplyStageSelectHighlight() {
  for (int i = 0; i < kStageSelectItemCount; ++i) {
    ScreenText& item = stageSelectItems[i];
    bool highlighted = i == stageSelectCursor;
    // Worked out from the normal place, not from the item's current x, so repeated calls do not
    // push it further left: item 2 stands at 350 or 330, however often this runs.
    item.x = kStageSelectNormalX[i] - (highlighted ? kHighlightShift : 0);
    item.red = highlighted ? 0 : 10;
    item.green = highlighted ? 0 : 100;
    item.blue = 255;
  }
}

// The background goes first, as the title picture is drawn over it.
void DrawMenuPictures(int backImage, int titlePicture) {
  DrawImage(0, 0, backImage, 1);
  DrawImageStretched(200, 50, 440, 330, titlePicture, 1);
}

}  // namespace

ScreenText stageSelectItems[kStageSelectItemCount] = {
    {130, 350, "ステージ1", 0, 0, 255},    {150, 400, "ステージ2", 10, 100, 255},
    {350, 350, "ステージ3", 10, 100, 255}, {350, 400, "ステージ4", 10, 100, 255},
    {280, 450, "戻る", 10, 100, 255},
};
int stageSelectCursor = 0;
int lastStage = 0;

void UpdateTitle() {
  if (!KeyPressed(kKeyEnter)) return;
  if (givenStageFile == nullptr) {
    nextScene = SceneStageSelect;
    return;
  }
  StartGivenStage();
}

// Sets only the state: UpdateScene makes the change in the next frame, and StartStage then picks
// the given file by the flag.
void StartGivenStage() {
  // A given stage starts at once, as stage 1 (its music, and its retry).
  playingGivenStage = true;
  lastStage = 1;
  nextScene = SceneStage1;
}

void DrawTitle() {
  DrawMenuPictures(titleBackImage, titleImage);
  DrawText(280, 400, "PUSH ENTER", MakeColor(0, 0, 255), 0);
}

void UpdateStageSelect() {
  const int chosen =
      UpdateMenuCursor(stageSelectCursor, kStageSelectItemCount, ApplyStageSelectHighlight);
  // Without this return, -1 would pass the test below as a stage.
  if (chosen == -1) return;
  if (chosen < 4) {
    // Must be cleared, or a given stage played earlier would be opened again in place of the
    // chosen one.
    playingGivenStage = false;
    lastStage = chosen + 1;
    // Item 2 gives lastStage 3 and scene 2 + 2 = 4, SceneStage3, from which StartStage gets stage
    // 3 back by subtracting 1.
    nextScene = static_cast<SceneId>(SceneStage1 + chosen);
  } else {
    nextScene = SceneTitle;
  }
}

void DrawStageSelect() {
  int itemFont = CreateFontToHandle("メイリオ", 30, 2, 2, -1, -1, 0, -1);
  DrawMenuPictures(selectBackImage, selectTitleImage);
  for (const ScreenText& item : stageSelectItems) DrawScreenText(item, itemFont);
  ReleaseHandle(itemFont);
}
