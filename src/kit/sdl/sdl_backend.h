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
  // Game controllers act as keys (sdl/gamepad.h): always with a window; headless only when
  // asked, because starting them takes milliseconds that tools and benchmarks do without.
  bool headlessGamepads = false;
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

  KIT_OPERATIONS(KIT_DECLARE_OVERRIDE)
  // The drawing surface keeps the last frame; presenting it again is PresentFrame without drawing.
  bool CanKeepLastPicture() const override { return true; }
  int LiveHandleCount() const override;
  int OpenFileCount() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit::sdl
