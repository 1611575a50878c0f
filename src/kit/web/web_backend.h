// The browser backend: a 640 x 480 canvas, page key events, pictures decoded by the browser,
// text in the shipped web fonts, music through a SoundFont synthesiser. The page side lives in
// web_page.js; calls that wait for the browser (frames, downloads) suspend the game through
// Asyncify, so the game's own loops stay as they are.
#pragma once

#include <map>
#include <vector>

#include "kit/backend.h"

namespace kit::web {

class WebBackend : public Backend {
 public:
  WebBackend() = default;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  int ChangeWindowMode(int windowed) override;
  int Init() override;
  int End() override;
  int SelectBackBuffer(int target) override;
  int PresentFrame() override;
  int PumpMessages() override;
  int ClearScreen() override;
  int ReadKeyboard(char* keys256) override;
  int IsKeyDown(int code) override;
  int LoadImage(const char* path, int mode) override;
  int ReleaseHandle(int handle) override;
  int DrawImage(int x, int y, int image, int transparent) override;
  int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent) override;
  int DrawImageRotated(int cx, int cy, double scale, double angle, int image, int transparent,
                       int flip) override;
  int DrawText(int x, int y, const char* text, KitColor color, KitColor edgeColor) override;
  int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                         int edgeSize, int italic, int handle) override;
  int DrawTextWithFont(int x, int y, const char* text, KitColor color, int font, KitColor edgeColor,
                       int vertical) override;
  int PlayMusicFile(const char* path, int playType) override;
  int StopMusicFile() override;
  int OpenReadFile(const char* path, int mode) override;
  int ReadFileChar(int file) override;
  int CloseReadFile(int file) override;
  int LiveHandleCount() const override;
  int OpenFileCount() const override;

 private:
  struct OpenFile {
    std::vector<char> bytes;
    std::size_t next = 0;
  };
  std::map<int, OpenFile> files_;
  int nextFile_ = 1;
};

}  // namespace kit::web
