// The game kit: the platform operations the game calls, with the names and arguments it uses.
// Every operation forwards to the current backend (see kit/backend.h), chosen before GameMain.
// The operations, what each returns on failure and which parameters are ignored are listed in
// kit/operations.h. Texts and paths are CP932 byte strings.
#pragma once

#include "kit/operations.h"

// Colour value made by MakeColor: 0xRRGGBB.
using KitColor = unsigned int;

// Keyboard: kit key codes are PC set-1 scan codes, extended keys + 128.
constexpr int kKeyEnter = 28;
constexpr int kKeySpace = 57;
constexpr int kKeyUp = 200;
constexpr int kKeyDown = 208;

// Music play types for PlayMusicFile.
constexpr int kPlayWait = 0;        // returns when the tune has ended (or the window closed)
constexpr int kPlayBackground = 1;  // plays once while the game goes on
constexpr int kPlayLoop = 3;        // repeats while the game goes on

#define KIT_DECLARE_GAME_FUNCTION(GameName, Method, Params, Args) int GameName Params;
KIT_OPERATIONS(KIT_DECLARE_GAME_FUNCTION)
#undef KIT_DECLARE_GAME_FUNCTION

// The default text without an edge colour.
inline int DrawText(int x, int y, const char* text, KitColor color) {
  return DrawText(x, y, text, color, 0);
}

// 0xRRGGBB, each component clamped to 0-255.
KitColor MakeColor(int red, int green, int blue);
