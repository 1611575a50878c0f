// What every menu screen shares: key presses and drawing a text item.
#include "screens/screens.h"
#include "shell/shell.h"

bool KeyPressed(int code) { return keyHeldFrames[code] == 1; }

void DrawScreenText(const ScreenText& item, int font) {
  DrawTextWithFont(item.x, item.y, item.text, MakeColor(item.red, item.green, item.blue), font, 0,
                   0);
}
