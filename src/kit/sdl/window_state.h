// Whether the game's window is closed, or inactive (lost the focus or minimised), from its events.
#pragma once

#include <SDL.h>

namespace kit::sdl {

class WindowState {
 public:
  // Takes one window event; true when the window should be shown again (exposed or resized).
  bool OnWindowEvent(const SDL_WindowEvent& event);
  void Close() { closed_ = true; }

  bool Closed() const { return closed_; }
  // The game waits while its window is inactive; a closed window is never waited for.
  bool Inactive() const { return !closed_ && (!focused_ || minimized_); }

 private:
  bool closed_ = false;
  bool focused_ = true;  // a window starts out active; only a real focus-lost event changes that
  bool minimized_ = false;
};

}  // namespace kit::sdl
