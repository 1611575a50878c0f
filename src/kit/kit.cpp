// Forwards every kit operation to the current backend.
#include "kit/kit.h"

#include <cstdio>
#include <cstdlib>

#include "kit/backend.h"

namespace kit {
namespace {
std::unique_ptr<Backend>& Slot() {
  static std::unique_ptr<Backend> backend;
  return backend;
}
}  // namespace

void SetBackend(std::unique_ptr<Backend> backend) { Slot() = std::move(backend); }

Backend& CurrentBackend() {
  if (!Slot()) {
    std::fputs("kit: no backend selected\n", stderr);
    std::abort();
  }
  return *Slot();
}
}  // namespace kit

using kit::CurrentBackend;

int ChangeWindowMode(int windowed) { return CurrentBackend().ChangeWindowMode(windowed); }
int KitInit() { return CurrentBackend().Init(); }
int KitEnd() { return CurrentBackend().End(); }
int SelectBackBuffer(int target) { return CurrentBackend().SelectBackBuffer(target); }
int PresentFrame() { return CurrentBackend().PresentFrame(); }
int PumpMessages() { return CurrentBackend().PumpMessages(); }
int ClearScreen() { return CurrentBackend().ClearScreen(); }

int ReadKeyboard(char* keys256) { return CurrentBackend().ReadKeyboard(keys256); }
int IsKeyDown(int code) { return CurrentBackend().IsKeyDown(code); }

int LoadImage(const char* path, int mode) { return CurrentBackend().LoadImage(path, mode); }
int ReleaseHandle(int handle) { return CurrentBackend().ReleaseHandle(handle); }
int DrawImage(int x, int y, int image, int transparent) {
  return CurrentBackend().DrawImage(x, y, image, transparent);
}
int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent) {
  return CurrentBackend().DrawImageStretched(x1, y1, x2, y2, image, transparent);
}
int DrawImageRotated(int cx, int cy, double scale, double angle, int image, int transparent,
                     int flip) {
  return CurrentBackend().DrawImageRotated(cx, cy, scale, angle, image, transparent, flip);
}

KitColor MakeColor(int red, int green, int blue) {
  auto clamp = [](int c) { return static_cast<KitColor>(c < 0 ? 0 : (c > 255 ? 255 : c)); };
  return (clamp(red) << 16) | (clamp(green) << 8) | clamp(blue);
}
int DrawText(int x, int y, const char* text, KitColor color, KitColor edgeColor) {
  return CurrentBackend().DrawText(x, y, text, color, edgeColor);
}
int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                       int edgeSize, int italic, int handle) {
  return CurrentBackend().CreateFontToHandle(face, size, thickness, fontType, charSet, edgeSize,
                                             italic, handle);
}
int DrawTextWithFont(int x, int y, const char* text, KitColor color, int font, KitColor edgeColor,
                     int vertical) {
  return CurrentBackend().DrawTextWithFont(x, y, text, color, font, edgeColor, vertical);
}

int PlayMusicFile(const char* path, int playType) {
  return CurrentBackend().PlayMusicFile(path, playType);
}
int StopMusicFile() { return CurrentBackend().StopMusicFile(); }

int OpenReadFile(const char* path, int mode) { return CurrentBackend().OpenReadFile(path, mode); }
int ReadFileChar(int file) { return CurrentBackend().ReadFileChar(file); }
int CloseReadFile(int file) { return CurrentBackend().CloseReadFile(file); }
