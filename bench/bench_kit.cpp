/*
 * Finds the benchmarks' data and sets up the kit they run on. LoadStage and InstallHeadlessKit
 * each install a kit, so a benchmark using both loads its course first and draws on the headless
 * kit installed after.
 */
#include "bench_kit.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "kit/data_path.h"
#include "kit/forwarding_backend.h"
#include "sim/run_driver.h"

namespace bench {

std::filesystem::path DataDir() {
  const char* dir = std::getenv("CAGE_BENCH_DATA");
  // Only an unset variable falls back; one set but empty gives an empty path, so stage 1 becomes
  // the relative ステージ/Stage1.txt.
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

namespace {

class DrawEveryFrame : public kit::ForwardingBackend {
 public:
  using ForwardingBackend::ForwardingBackend;
  bool CanKeepLastPicture() const override { return false; }
};

}  // namespace

kit::ScriptedInput& InstallHeadlessKit(bool audio, bool drawEveryFrame) {
  kit::SetDataDirectory(DataDir());
  std::unique_ptr<kit::Backend> backend = std::make_unique<kit::sdl::SdlBackend>(
      kit::sdl::SdlOptions{.headless = true, .audio = audio});
  // Wrapped beneath the scripted input, so the returned kit's hooks work the same either way.
  if (drawEveryFrame) backend = std::make_unique<DrawEveryFrame>(std::move(backend));
  auto owned = std::make_unique<kit::ScriptedInput>(std::move(backend));
  // Taken before the move below leaves `owned` null; the caller gets a reference, not ownership.
  kit::ScriptedInput& kit = *owned;
  kit::SetBackend(std::move(owned));
  return kit;
}

}  // namespace bench
