/*
 * Keeps a fixed-size frame behind an SDL renderer and, with a window, scales it into that window.
 * The game draws into target_, FinishFrame copies it to the window's back buffer, and Present
 * shows that and makes target_ the render target again. Drawing and CopyFrame therefore belong
 * outside the span from FinishFrame to Present, when the window itself is the target. Headless,
 * window_ is null and these steps return at once.
 */
#include "kit/sdl/screen.h"

#include "kit/sdl/window_icon.h"
#include "kit/window_fit.h"

namespace kit::sdl {
std::unique_ptr<Screen> Screen::OpenWindow(bool fullscreen) {
  std::unique_ptr<Screen> screen(new Screen());
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  screen->window_.reset(SDL_CreateWindow("Cage Runner", SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, kWidth, kHeight, flags));
  if (!screen->window_) return nullptr;
  SetWindowIconFrom(*screen->window_, WindowIconFile());
  screen->renderer_.reset(SDL_CreateRenderer(
      screen->window_.get(), -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  if (!screen->renderer_) {
    screen->renderer_.reset(SDL_CreateRenderer(screen->window_.get(), -1,
                                               SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
  }
  if (!screen->renderer_) return nullptr;
  // The format without alpha is tried first; ARGB8888 is the fallback for a renderer that cannot
  // make such a target.
  for (Uint32 format : {kFrameFormat, Uint32{SDL_PIXELFORMAT_ARGB8888}}) {
    screen->target_.reset(SDL_CreateTexture(screen->renderer_.get(), format,
                                            SDL_TEXTUREACCESS_TARGET, kWidth, kHeight));
    if (screen->target_) break;
  }
  if (!screen->target_) return nullptr;
  SDL_SetTextureBlendMode(screen->target_.get(), SDL_BLENDMODE_NONE);
  // This must come before Clear below, which would otherwise blacken the window and leave the new
  // texture's contents undefined.
  if (SDL_SetRenderTarget(screen->renderer_.get(), screen->target_.get()) != 0) return nullptr;
  if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
  screen->Clear();
  return screen;
}

std::unique_ptr<Screen> Screen::OpenHeadless() {
  std::unique_ptr<Screen> screen(new Screen());
  screen->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, kFrameFormat));
  if (!screen->surface_) return nullptr;
  screen->renderer_.reset(SDL_CreateSoftwareRenderer(screen->surface_.get()));
  if (!screen->renderer_) return nullptr;
  screen->Clear();
  return screen;
}

Screen::~Screen() {
  // Destroying the renderer frees its textures; the target goes first all the same.
  target_.reset();
  // The renderer goes before what it draws on: the window here, or surface_, which is freed after
  // this body ends.
  renderer_.reset();
  window_.reset();
  if (!surface_) SDL_ShowCursor(SDL_ENABLE);
}

void Screen::Clear() {
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
}

bool Screen::CopyFrame(SDL_Surface& frame) {
  if (surface_) {
    // SDL may queue drawing commands; flushing runs them, so the surface holds the whole frame
    // before it is copied.
    SDL_RenderFlush(renderer_.get());
    SDL_SetSurfaceBlendMode(surface_.get(), SDL_BLENDMODE_NONE);
    return SDL_BlitSurface(surface_.get(), nullptr, &frame, nullptr) == 0;
  }
  // Between frames the target is the drawing surface, so this reads the game's frame.
  return SDL_RenderReadPixels(renderer_.get(), nullptr, frame.format->format, frame.pixels,
                              frame.pitch) == 0;
}

void Screen::Compose() {
  SDL_Renderer* renderer = renderer_.get();
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  // Blackens the whole window first, so any part outside the placed picture shows no remains of
  // earlier frames.
  SDL_RenderClear(renderer);
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  const GamePlacement fit = FitGamePicture(w, h);
  const SDL_Rect place{fit.x, fit.y, fit.width, fit.height};
  SDL_SetTextureScaleMode(target_.get(), fit.sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_RenderCopy(renderer, target_.get(), nullptr, &place);
}

void Screen::FinishFrame() {
  if (window_) Compose();
}

void Screen::Present() {
  if (!window_) return;
  SDL_RenderPresent(renderer_.get());
  // target_ keeps its pixels through this switch, so the next frame starts on top of the last one
  // unless Clear is called.
  SDL_SetRenderTarget(renderer_.get(), target_.get());
}

void Screen::ShowAgain() {
  if (!window_) return;
  // Composes anew from target_, since the back buffer's contents cannot be relied on after a
  // present.
  Compose();
  Present();
}

void Screen::ToggleFullscreen() {
  if (!window_) return;
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this one test
  // recognises the desktop mode set below.
  SetFullscreen(!(SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN));
}

void Screen::SetFullscreen(bool fullscreen) {
  if (!window_) return;
  SDL_SetWindowFullscreen(window_.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
}

void Screen::Hide() {
  if (window_) SDL_HideWindow(window_.get());
}

}  // namespace kit::sdl
