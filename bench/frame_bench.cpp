// Frames drawn by the SDL backend headless, each against copying one 640 x 480 frame of 32-bit
// pixels, the least any frame that touches the whole screen can cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_kit.h"
#include "course/course.h"
#include "run/run.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "sim/run_driver.h"
#include "solver/solve.h"

namespace {

constexpr std::size_t kFramePixels = 640 * 480;
// "メイリオ" in CP932, the face the stage select asks for.
constexpr char kMeiryo[] = "\x83\x81\x83\x43\x83\x8a\x83\x49";

void BM_FrameCopy(benchmark::State& state) {
  std::vector<std::uint32_t> from(kFramePixels, 0x00336699u);
  std::vector<std::uint32_t> to(kFramePixels);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFramePixels * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameCopy);

// The run phase as RunStage plays it on stage 1 with the solved inputs: each presented run frame
// (background, runner, course, present) is one iteration. When the course ends the run is played
// again from its start.
void BM_RunFrame(benchmark::State& state) {
  if (!bench::LoadStage(state, 1)) return;
  // Google Benchmark calls this several times; the course is the same every time.
  static const auto input = sim::InputScript::FromFrames(solver::SolveCourse().spaceFrames);

  kit::ScriptedInput& kit = bench::InstallHeadlessKit();
  KitInit();
  int runFrame = 0;
  bool more = true;
  kit.SetKeySource(
      [&](int, int code) { return code == kKeySpace && input.SpaceHeld(runFrame + 1); });
  kit.AfterPresent([&](int) {
    ++runFrame;
    more = state.KeepRunning();
    // The closing phase is not part of the run phase: end this run there.
    if (!more || runPhase != RunPhaseRunning) kit.CloseNow();
  });
  while (more) {
    runFrame = 0;
    nextScene = SceneNone;
    kit.Reopen();
    RunStage();
    if (nextScene == SceneGameOver) {
      state.SkipWithError("the solved inputs lost the run");
      break;
    }
  }
  KitEnd();
  kit::SetBackend(nullptr);
}
BENCHMARK(BM_RunFrame);

// A menu frame as the outer loop makes it: present, messages, clear, the scene's drawing. Each
// still screen also as drawn in every frame, as before the kit kept unchanged frames.
template <typename Draw>
void MenuFrames(benchmark::State& state, SceneId scene, Draw draw, bool drawEveryFrame = false) {
  bench::InstallHeadlessKit(false, drawEveryFrame);
  KitInit();
  currentScene = scene;
  nextScene = SceneNone;
  LoadSceneImages();
  for (auto _ : state) {
    PresentFrame();
    PumpMessages();
    ClearScreen();
    draw();
  }
  ReleaseSceneImages();
  KitEnd();
  kit::SetBackend(nullptr);
}

void BM_TitleFrame(benchmark::State& state) { MenuFrames(state, SceneTitle, DrawTitle); }
BENCHMARK(BM_TitleFrame);

void BM_TitleFrameDrawnEveryFrame(benchmark::State& state) {
  MenuFrames(state, SceneTitle, DrawTitle, true);
}
BENCHMARK(BM_TitleFrameDrawnEveryFrame);

void BM_StageSelectFrame(benchmark::State& state) {
  MenuFrames(state, SceneStageSelect, DrawStageSelect);
}
BENCHMARK(BM_StageSelectFrame);

void BM_StageSelectFrameDrawnEveryFrame(benchmark::State& state) {
  MenuFrames(state, SceneStageSelect, DrawStageSelect, true);
}
BENCHMARK(BM_StageSelectFrameDrawnEveryFrame);

// The same calls as DrawStageSelect, with its font made once instead of in every frame.
void BM_StageSelectFrameFontKept(benchmark::State& state) {
  int itemFont = -1;
  MenuFrames(state, SceneStageSelect, [&itemFont] {
    if (itemFont == -1) itemFont = CreateFontToHandle(kMeiryo, 30, 2, 2, -1, -1, 0, -1);
    DrawImage(0, 0, selectBackImage, 1);
    DrawImageStretched(200, 50, 440, 330, selectTitleImage, 1);
    for (const ScreenText& item : stageSelectItems) DrawScreenText(item, itemFont);
  });
}
BENCHMARK(BM_StageSelectFrameFontKept);

void BM_GameOverFrame(benchmark::State& state) {
  MenuFrames(state, SceneGameOver, DrawGameOverMenu);
}
BENCHMARK(BM_GameOverFrame);

void BM_StageClearFrame(benchmark::State& state) {
  MenuFrames(state, SceneStageClear, DrawStageClear);
}
BENCHMARK(BM_StageClearFrame);

}  // namespace
