// The backend interface behind kit/kit.h. One backend is current at a time; the game never sees it.
#pragma once

#include <memory>

#include "kit/kit.h"

namespace kit {

class Backend {
 public:
  virtual ~Backend() = default;

  virtual int ChangeWindowMode(int windowed) = 0;
  virtual int Init() = 0;
  virtual int End() = 0;
  virtual int SelectBackBuffer(int target) = 0;
  virtual int PresentFrame() = 0;
  virtual int PumpMessages() = 0;
  virtual int ClearScreen() = 0;

  virtual int ReadKeyboard(char* keys256) = 0;
  virtual int IsKeyDown(int code) = 0;

  virtual int LoadImage(const char* path, int mode) = 0;
  virtual int ReleaseHandle(int handle) = 0;
  virtual int DrawImage(int x, int y, int image, int transparent) = 0;
  virtual int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent) = 0;
  virtual int DrawImageRotated(int cx, int cy, double scale, double angle, int image,
                               int transparent, int flip) = 0;

  virtual int DrawText(int x, int y, const char* text, KitColor color, KitColor edgeColor) = 0;
  virtual int CreateFontToHandle(const char* face, int size, int thickness, int fontType,
                                 int charSet, int edgeSize, int italic, int handle) = 0;
  virtual int DrawTextWithFont(int x, int y, const char* text, KitColor color, int font,
                               KitColor edgeColor, int vertical) = 0;

  virtual int PlayMusicFile(const char* path, int playType) = 0;
  virtual int StopMusicFile() = 0;

  virtual int OpenReadFile(const char* path, int mode) = 0;
  virtual int ReadFileChar(int file) = 0;
  virtual int CloseReadFile(int file) = 0;

  // Diagnostics for tests and tools: image and font handles held, files open.
  virtual int LiveHandleCount() const = 0;
  virtual int OpenFileCount() const = 0;
};

// Makes `backend` current; the kit owns it until replaced. Passing nullptr clears it.
void SetBackend(std::unique_ptr<Backend> backend);
// The current backend; a call with none set is a programming error (aborts with a message).
Backend& CurrentBackend();
// The current backend if it is of type T, else nullptr (tools reach their own backend this way).
template <typename T>
T* CurrentBackendAs() {
  return dynamic_cast<T*>(&CurrentBackend());
}

}  // namespace kit
