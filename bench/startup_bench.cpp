// Start-up: from nothing to the game's first presented frame, against a bare program that only
// starts SDL's video, creates its renderer and presents one frame. Both headless, each start
// followed by a full shutdown that is not timed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench_kit.h"
#include "shell/shell.h"

namespace {

void BM_BareSdlStart(benchmark::State& state) {
  for (auto _ : state) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      state.SkipWithError(SDL_GetError());
      break;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    state.PauseTiming();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BareSdlStart)->Unit(benchmark::kMicrosecond);

// GameMain from its first line to its first PresentFrame, with the kit as the game makes it
// (audio allowed); the window closes at once after that frame.
// Times GameMain from its start until it has presented `frames` frames.
void TimeStartUp(benchmark::State& state, int frames) {
  for (auto _ : state) {
    kit::ScriptedInput& kit = bench::InstallHeadlessKit(/*audio=*/true);
    kit.AfterPresent([&state, &kit, frames](int presented) {
      if (presented < frames) return;
      state.PauseTiming();
      kit.CloseNow();
    });
    currentScene = SceneTitle;
    nextScene = SceneNone;
    GameMain();
    kit::SetBackend(nullptr);
    state.ResumeTiming();
  }
}

void BM_StartUp(benchmark::State& state) { TimeStartUp(state, 1); }
BENCHMARK(BM_StartUp)->Unit(benchmark::kMicrosecond);

// For the record, not held to a budget: up to the title's first presented frame, with both of
// its pictures decoded and drawn.
void BM_StartUpToTitle(benchmark::State& state) { TimeStartUp(state, 2); }
BENCHMARK(BM_StartUpToTitle)->Unit(benchmark::kMicrosecond);

}  // namespace
