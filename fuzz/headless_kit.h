// What the fuzz targets on the SDL kit share: the kit started headless once per process, and a
// scratch data folder for the files they write.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "kit/backend.h"
#include "kit/data_path.h"
#include "kit/sdl/sdl_backend.h"

namespace fuzz {

// The SDL kit, headless, as the current backend; with `audio`, SDL's dummy audio driver plays.
inline void StartHeadlessKit(bool audio) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // libFuzzer keeps its own handlers, so an interrupted run still stops and reports.
  setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
  kit::SetBackend(std::make_unique<kit::sdl::SdlBackend>(
      kit::sdl::SdlOptions{.headless = true, .audio = audio}));
  KitInit();
  SelectBackBuffer(-2);
}

// A fresh folder named after `name` and this process, made the kit's data folder (relative paths
// resolve into it) and removed when the process ends.
inline std::filesystem::path UseScratchData(const std::string& name) {
  static std::filesystem::path scratch;
  scratch = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  });
  kit::SetDataDirectory(scratch);
  return scratch;
}

}  // namespace fuzz
