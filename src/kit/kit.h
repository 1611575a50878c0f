// The game kit: the platform operations the game calls, with the names and arguments it uses.
// Every operation forwards to the current backend (see kit/backend.h), chosen before GameMain.
// Texts and paths are CP932 byte strings. Handles are ints; -1 is the failure value.
#pragma once

// Colour value made by MakeColor: 0xRRGGBB.
using KitColor = unsigned int;

// Window, frames and messages.
int ChangeWindowMode(int windowed);
int KitInit();
int KitEnd();
int SelectBackBuffer(int target);  // -2 is the back buffer
int PresentFrame();                // 0 = go on; -1 once the window is closed
int PumpMessages();                // 0 = go on; -1 once the window is closed
int ClearScreen();                 // fills the whole draw target with black

// Keyboard: kit key codes are PC set-1 scan codes, extended keys + 128.
constexpr int kKeyEnter = 28;
constexpr int kKeySpace = 57;
constexpr int kKeyUp = 200;
constexpr int kKeyDown = 208;
int ReadKeyboard(char* keys256);  // fills 256 entries with 1 (down) or 0 (up)
int IsKeyDown(int code);          // 1 while the key is held, else 0

// Images and fonts share one handle space; ReleaseHandle ignores -1 and released handles.
int LoadImage(const char* path, int mode);
int ReleaseHandle(int handle);
int DrawImage(int x, int y, int image, int transparent);
// Covers x1..x2-1 and y1..y2-1.
int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent);
// Scaled by `scale` and turned by `angle` radians about the picture's centre, placed at (cx, cy).
int DrawImageRotated(int cx, int cy, double scale, double angle, int image, int transparent,
                     int flip);

// Text.
KitColor MakeColor(int red, int green, int blue);
int DrawText(int x, int y, const char* text, KitColor color, KitColor edgeColor = 0);
int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                       int edgeSize, int italic, int handle);
int DrawTextWithFont(int x, int y, const char* text, KitColor color, int font, KitColor edgeColor,
                     int vertical);

// Music: play type 0 waits for the end, 1 plays once in the background, 3 repeats.
int PlayMusicFile(const char* path, int playType);
int StopMusicFile();

// Files: OpenReadFile gives 0 when the file cannot be opened.
int OpenReadFile(const char* path, int mode);
int ReadFileChar(
    int file);  // next byte as a signed 8-bit value; -1 at the end; 0 for an unknown handle
int CloseReadFile(int file);
