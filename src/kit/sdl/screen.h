// The game's 640 x 480 drawing surface and where it is shown. With a window, the game draws into
// a render target that is scaled into the resizable window as kit/window_fit.h places it;
// headless, it draws into a software surface and nothing is shown.
#pragma once

#include <SDL.h>

#include <memory>

#include "kit/sdl/sdl_owners.h"
#include "kit/window_fit.h"

namespace kit::sdl {

// The pixel format of frames: no alpha channel, so a copied picture's alpha never ends up in a
// frame or a screenshot.
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_RGB888;

class Screen {
 public:
  static constexpr int kWidth = kGameWidth;
  static constexpr int kHeight = kGameHeight;

  // SDL's video must be initialised. nullptr when no window can be opened (the error stays in
  // SDL_GetError).
  static std::unique_ptr<Screen> OpenWindow(bool fullscreen);
  static std::unique_ptr<Screen> OpenHeadless();
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  SDL_Renderer* Renderer() const { return renderer_.get(); }
  Uint32 WindowId() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }

  // Fills the drawing surface with black.
  void Clear();
  // Copies the frame drawn so far into `frame` (640 x 480, kFrameFormat). With a window this reads
  // the frame back from the renderer, which costs time: only when a copy is wanted.
  bool CopyFrame(SDL_Surface& frame);
  // Ends the frame drawn since the last one: with a window, composes it into the window, to be
  // shown by Present.
  void FinishFrame();
  // Shows the composed frame; with vsync the driver may wait for the vertical blank.
  void Present();
  // Shows the last frame again (the window was exposed or resized while the game waits).
  void ShowAgain();

  void ToggleFullscreen();
  void SetFullscreen(bool fullscreen);
  void Hide();

 private:
  Screen() = default;
  void Compose();

  WindowPtr window_;
  SurfacePtr surface_;  // headless drawing surface
  RendererPtr renderer_;
  TexturePtr target_;  // the drawing surface with a window
};

}  // namespace kit::sdl
