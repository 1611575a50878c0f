// What every menu screen shares: key presses, the cursor and drawing a text item.
#include "scene/scene_state.h"
#include "screens/screens.h"

bool KeyPressed(int code) { return keyHeldFrames[code] == 1; }

int UpdateMenuCursor(int& cursor, int count, void (*applyHighlight)()) {
  if (KeyPressed(kKeyDown)) {
    cursor = (cursor + 1) % count;
    applyHighlight();
  }
  if (KeyPressed(kKeyUp)) {
    cursor = (cursor + count - 1) % count;
    applyHighlight();
  }
  if (!KeyPressed(kKeyEnter)) return -1;
  const int chosen = cursor;
  cursor = 0;
  applyHighlight();
  return chosen;
}

void DrawScreenText(const ScreenText& item, int font) {
  DrawTextWithFont(item.x, item.y, item.text, MakeColor(item.red, item.green, item.blue), font, 0,
                   0);
}
