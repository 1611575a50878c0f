#include "bench_kit.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "kit/data_path.h"
#include "sim/run_driver.h"

namespace bench {

std::filesystem::path DataDir() {
  const char* dir = std::getenv("CAGE_BENCH_DATA");
  return dir ? std::filesystem::path(dir) : std::filesystem::path(CAGE_DATA_DIR);
}

std::filesystem::path StageFile(int stage) {
  return DataDir() / "ステージ" / ("Stage" + std::to_string(stage) + ".txt");
}

bool LoadStage(benchmark::State& state, int stage) {
  sim::InstallQuietScriptedKit();
  std::string error;
  if (sim::LoadCourse(StageFile(stage), error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

kit::ScriptedInput& InstallHeadlessKit(bool audio) {
  kit::SetDataDirectory(DataDir());
  auto owned = std::make_unique<kit::ScriptedInput>(std::make_unique<kit::sdl::SdlBackend>(
      kit::sdl::SdlOptions{.headless = true, .audio = audio}));
  kit::ScriptedInput& kit = *owned;
  kit::SetBackend(std::move(owned));
  return kit;
}

}  // namespace bench
