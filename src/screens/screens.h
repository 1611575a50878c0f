// The menu screens: title, stage select, game over and stage clear.
#pragma once

#include "kit/kit.h"

// One text item of a menu screen. A menu shows its highlight by writing x and the colour.
struct ScreenText {
  int x;
  int y;
  char text[128];  // CP932, NUL-terminated
  int red;
  int green;
  int blue;
};

constexpr int kStageSelectItemCount = 5;
constexpr int kGameOverItemCount = 3;

extern ScreenText stageSelectItems[kStageSelectItemCount];
extern int stageSelectCursor;
// The stage (1 to 4) last chosen on the stage select; 0 until one is chosen.
extern int lastStage;

extern ScreenText gameOverItems[kGameOverItemCount];
extern int gameOverCursor;
extern ScreenText gameOverHeading;
extern ScreenText stageClearHeading;
extern ScreenText stageClearPrompt;

void UpdateTitle();
// The given stage (givenStageFile) starts in the next frame, as Enter on the title starts it.
void StartGivenStage();
void DrawTitle();
void UpdateStageSelect();
void DrawStageSelect();
void UpdateGameOverMenu();
void DrawGameOverMenu();
void UpdateStageClear();
void DrawStageClear();

// Helpers shared by the menus: a key pressed in this frame, the cursor, and drawing one item.
bool KeyPressed(int code);
// Down and Up move `cursor` round `count` items, each move followed by `applyHighlight`. On Enter
// returns the item chosen and puts the cursor back on the first item (highlighted); else -1.
int UpdateMenuCursor(int& cursor, int count, void (*applyHighlight)());
void DrawScreenText(const ScreenText& item, int font);
