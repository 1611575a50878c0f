// The real backend: SDL2 window and renderer, SDL2_image pictures, SDL2_ttf text, SDL2_mixer
// music. Headless mode (tools and tests) renders into a software surface with no pacing.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "kit/backend.h"

namespace kit::sdl {

struct SdlOptions {
  bool headless = false;  // dummy video driver, software renderer into a surface, no pacing
  bool audio = true;      // false: no audio device is opened and music is silent
};

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(SdlOptions options = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // The last frame presented while frames were kept (KeepLastFrame(true)), or nullptr before the
  // first. It outlives KitEnd. Frames are copied only when asked for, because each copy costs a
  // whole frame of pixels (with a window, read back from the renderer).
  const SDL_Surface* LastFrame() const;
  void KeepLastFrame(bool keep);
  // Writes the last presented frame as PNG; false (and one line on stderr) on failure.
  bool SaveLastFrame(const std::filesystem::path& png) const;
  // How many picture files have been decoded (a reload of a picture in memory costs none).
  int DecodedPictureCount() const;
  // Whether the last KitInit could not open the window (it said why on stderr).
  bool StartFailed() const;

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
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit::sdl
