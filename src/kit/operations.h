// The kit's operations, listed once. Every line is KIT_OPERATION(GameName, Method, (params),
// (args)): the function the game calls (kit/kit.h), the kit::Backend method it forwards to, and
// the arguments. The game's functions, the backend interface, the forwarding wrapper and the
// backends' override declarations are all made from this list, so a new operation is one line
// here plus its implementation in each backend.
//
// Every operation returns an int. Unless noted, 0 means done and -1 means it failed (or the kit
// is not running). Parameters marked "ignored" exist because the game passes them; no backend
// reads them.
#pragma once

// One operation per entry, its comments above it; kept as written.
// clang-format off
#define KIT_OPERATIONS(KIT_OPERATION)                                                             \
  /* Window, frames and messages. */                                                              \
  /* windowed 0 asks for fullscreen, else a window; F11 and Alt+Enter toggle it later. */         \
  KIT_OPERATION(ChangeWindowMode, ChangeWindowMode, (int windowed), (windowed))                   \
  /* Opens the window and everything the kit needs; -1 when there is no display. */               \
  KIT_OPERATION(KitInit, Init, (), ())                                                            \
  /* Releases every handle, file, tune and the window. */                                         \
  KIT_OPERATION(KitEnd, End, (), ())                                                              \
  /* Only the back buffer, -2, can be selected; any other target is -1. */                        \
  KIT_OPERATION(SelectBackBuffer, SelectBackBuffer, (int target), (target))                       \
  /* Shows the frame drawn and paces to at most 60 a second; -1 once the window is closed. */     \
  KIT_OPERATION(PresentFrame, PresentFrame, (), ())                                               \
  /* Handles the system's messages; -1 once the window is closed. */                              \
  KIT_OPERATION(PumpMessages, PumpMessages, (), ())                                               \
  /* Fills the whole draw target with black. */                                                   \
  KIT_OPERATION(ClearScreen, ClearScreen, (), ())                                                 \
                                                                                                  \
  /* Keyboard: kit key codes (see kit/kit.h). */                                                  \
  /* Fills 256 entries with 1 (down) or 0 (up); all 0 and -1 when the kit is not running. */      \
  KIT_OPERATION(ReadKeyboard, ReadKeyboard, (char* keys256), (keys256))                           \
  /* 1 while the key is held, else 0 (also for a code outside 0-255). */                          \
  KIT_OPERATION(IsKeyDown, IsKeyDown, (int code), (code))                                         \
                                                                                                  \
  /* Pictures and fonts share one handle space; a handle is >= 1, -1 is the failure value. */     \
  /* A picture handle, or -1. mode: ignored. Loading a path already loaded shares its pixels. */  \
  KIT_OPERATION(LoadImage, LoadImage, (const char* path, int mode), (path, mode))                 \
  /* Releases a picture or font; -1 for -1 or a handle already released (and nothing else). */    \
  KIT_OPERATION(ReleaseHandle, ReleaseHandle, (int handle), (handle))                             \
  /* The picture's top left corner at (x, y); transparent 0 copies, else blends by alpha. */      \
  KIT_OPERATION(DrawImage, DrawImage, (int x, int y, int image, int transparent),                 \
                (x, y, image, transparent))                                                       \
  /* The picture stretched over x1..x2-1 and y1..y2-1. */                                         \
  KIT_OPERATION(DrawImageStretched, DrawImageStretched,                                           \
                (int x1, int y1, int x2, int y2, int image, int transparent),                     \
                (x1, y1, x2, y2, image, transparent))                                             \
  /* Scaled by `scale`, turned by `angle` radians about its centre, centred on (cx, cy); flip */  \
  /* nonzero mirrors it left to right. */                                                         \
  KIT_OPERATION(DrawImageRotated, DrawImageRotated,                                               \
                (int cx, int cy, double scale, double angle, int image, int transparent,          \
                 int flip),                                                                       \
                (cx, cy, scale, angle, image, transparent, flip))                                 \
                                                                                                  \
  /* Text: CP932 bytes, colours made by MakeColor. */                                             \
  /* The default face, 16 px, not antialiased. edgeColor: ignored. */                             \
  KIT_OPERATION(DrawText, DrawText,                                                               \
                (int x, int y, const char* text, KitColor color, KitColor edgeColor),             \
                (x, y, text, color, edgeColor))                                                   \
  /* A font handle, or -1. fontType 2 is antialiased; charSet and handle: ignored (texts */       \
  /* are always CP932, handles always new). */                                                    \
  KIT_OPERATION(CreateFontToHandle, CreateFontToHandle,                                           \
                (const char* face, int size, int thickness, int fontType, int charSet,            \
                 int edgeSize, int italic, int handle),                                           \
                (face, size, thickness, fontType, charSet, edgeSize, italic, handle))             \
  /* Text in a font made by CreateFontToHandle. edgeColor and vertical: ignored. */               \
  KIT_OPERATION(DrawTextWithFont, DrawTextWithFont,                                               \
                (int x, int y, const char* text, KitColor color, int font, KitColor edgeColor,    \
                 int vertical),                                                                   \
                (x, y, text, color, font, edgeColor, vertical))                                   \
                                                                                                  \
  /* Music (Standard MIDI files); playType is one of kPlayWait, kPlayBackground, kPlayLoop. */    \
  /* -1 (silence and one line on stderr) without audio or for a tune that cannot be played. */    \
  KIT_OPERATION(PlayMusicFile, PlayMusicFile, (const char* path, int playType),                   \
                (path, playType))                                                                 \
  KIT_OPERATION(StopMusicFile, StopMusicFile, (), ())                                             \
                                                                                                  \
  /* Files, read byte by byte. A relative path is resolved against the data folder. */            \
  /* A file handle (>= 1), or 0 (not -1) when the file cannot be opened. mode: ignored. */        \
  KIT_OPERATION(OpenReadFile, OpenReadFile, (const char* path, int mode), (path, mode))           \
  /* The next byte as a signed 8-bit value; -1 at the end; 0 for an unknown handle. */            \
  KIT_OPERATION(ReadFileChar, ReadFileChar, (int file), (file))                                   \
  /* -1 for an unknown handle. */                                                                 \
  KIT_OPERATION(CloseReadFile, CloseReadFile, (int file), (file))
// clang-format on

// The override declarations of a backend that implements every operation:
//   class MyBackend : public kit::Backend { ... KIT_OPERATIONS(KIT_DECLARE_OVERRIDE) ... };
#define KIT_DECLARE_OVERRIDE(GameName, Method, Params, Args) int Method Params override;
