// What the benchmarks share: the data they play from, and the SDL backend headless with the few
// hooks a benchmark needs to drive the game's own loops.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "kit/forwarding_backend.h"
#include "kit/sdl/sdl_backend.h"

namespace bench {

// The data folder: $CAGE_BENCH_DATA, else the shipped data/.
std::filesystem::path DataDir();
std::filesystem::path StageFile(int stage);

// The SDL backend headless. `afterPresent` runs after every presented frame; when it returns
// false the window counts as closed until Reopen(), so the game's loops return.
class HeadlessKit : public kit::ForwardingBackend {
 public:
  explicit HeadlessKit(bool audio = false);

  std::function<bool()> afterPresent;
  // Whether Space is down while the next frame is prepared.
  std::function<bool()> spaceDown;

  void Reopen() { closed_ = false; }
  kit::sdl::SdlBackend& Sdl() { return static_cast<kit::sdl::SdlBackend&>(Inner()); }

  int PresentFrame() override;
  int PumpMessages() override;
  int IsKeyDown(int code) override;
  int ReadKeyboard(char* keys256) override;

 private:
  bool closed_ = false;
};

// Makes a HeadlessKit current (its data folder DataDir()) and returns it.
HeadlessKit& InstallHeadlessKit(bool audio = false);

}  // namespace bench
