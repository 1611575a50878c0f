// SPDX-License-Identifier: MIT
#include "kit/sdl/window_icon.h"

#include <cstdio>
#include <optional>
#include <string>

#include "kit/data_path.h"
#include "kit/regular_file.h"
#include "kit/sdl/png_reader.h"

namespace kit::sdl {

std::filesystem::path WindowIconFile() { return DataDirectory() / "icon.png"; }

bool SetWindowIconFrom(SDL_Window& window, const std::filesystem::path& file) {
  constexpr std::size_t kMostPixels = 512 * 512;
  // 4 x 262,144 = 1,048,576 bytes, a limit on the file as read, before anything is decoded.
  constexpr std::size_t kMostBytes = 4 * kMostPixels;
  std::string error;
  const std::optional<std::string> bytes = ReadRegularFile(file, kMostBytes, error);
  // When the read fails, decoding is skipped, so `error` still holds the reason for the failed
  // read when it is printed below.
  SurfacePtr icon = bytes ? ReadPng(*bytes, {kMostPixels, kMostPixels}, error) : nullptr;
  if (!icon) {
    std::fprintf(stderr, "kit: no window icon from %s: %s\n", file.c_str(), error.c_str());
    return false;
  }
  SDL_SetWindowIcon(&window, icon.get());
  return true;
}

}  // namespace kit::sdl
