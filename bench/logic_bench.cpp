// The game's logic without drawing: a whole stage on the scripted kit, and solving each stage.
#include <benchmark/benchmark.h>

#include "bench_kit.h"
#include "sim/run_driver.h"
#include "solver/solve.h"

namespace {

// A whole stage of game logic on the scripted kit, nothing drawn: the solved inputs, 2999 frames.
void BM_StageLogic(benchmark::State& state) {
  if (!bench::LoadStage(state, 1)) return;
  const auto input = sim::InputScript::FromFrames(solver::SolveCourse().spaceFrames);
  for (auto _ : state) {
    sim::RunResult result = sim::PlayRun(input);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_StageLogic)->Unit(benchmark::kMillisecond);

void BM_Solve(benchmark::State& state) {
  if (!bench::LoadStage(state, static_cast<int>(state.range(0)))) return;
  for (auto _ : state) benchmark::DoNotOptimize(solver::SolveCourse());
}
BENCHMARK(BM_Solve)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace
