/*
 * Folds window events into three flags, from which Closed and Inactive are answered.
 */
#include "kit/sdl/window_state.h"

namespace kit::sdl {

bool WindowState::OnWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      closed_ = true;
      return false;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      return false;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      return false;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimized_ = true;
      return false;
    case SDL_WINDOWEVENT_RESTORED:
    // Maximising ends the minimised state too. Focus is left alone: a window that lost it stays
    // inactive until SDL reports it gained.
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimized_ = false;
      return true;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return true;
    default:
      return false;
  }
}

}  // namespace kit::sdl
