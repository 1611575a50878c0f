#include "bench_kit.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/data_path.h"

namespace bench {

std::filesystem::path DataDir() {
  const char* dir = std::getenv("CAGE_BENCH_DATA");
  return dir ? std::filesystem::path(dir) : std::filesystem::path(CAGE_DATA_DIR);
}

std::filesystem::path StageFile(int stage) {
  return DataDir() / "ステージ" / ("Stage" + std::to_string(stage) + ".txt");
}

HeadlessKit::HeadlessKit(bool audio)
    : ForwardingBackend(std::make_unique<kit::sdl::SdlBackend>(
          kit::sdl::SdlOptions{.headless = true, .audio = audio})) {}

int HeadlessKit::PresentFrame() {
  if (closed_) return -1;
  const int result = Inner().PresentFrame();
  if (afterPresent && !afterPresent()) closed_ = true;
  return result;
}

int HeadlessKit::PumpMessages() { return closed_ ? -1 : Inner().PumpMessages(); }

int HeadlessKit::IsKeyDown(int code) {
  return code == kKeySpace && spaceDown && spaceDown() ? 1 : 0;
}

int HeadlessKit::ReadKeyboard(char* keys256) {
  std::memset(keys256, 0, 256);
  return 0;
}

HeadlessKit& InstallHeadlessKit(bool audio) {
  kit::SetDataDirectory(DataDir());
  auto owned = std::make_unique<HeadlessKit>(audio);
  HeadlessKit& kit = *owned;
  kit::SetBackend(std::move(owned));
  return kit;
}

}  // namespace bench
