// SPDX-License-Identifier: MIT
// The game's icon on its window (the window manager shows it in the task bar and the title bar).
#pragma once

#include <SDL.h>

#include <filesystem>

namespace kit::sdl {

// The icon picture in the data folder.
std::filesystem::path WindowIconFile();

// Sets the PNG picture `file` (at most 512 x 512) as `window`'s icon; false, with one line on
// stderr, when it cannot be read. The window keeps its own copy of the pixels.
bool SetWindowIconFrom(SDL_Window& window, const std::filesystem::path& file);

}  // namespace kit::sdl
