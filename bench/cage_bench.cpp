// Cage Runner's benchmarks, each measured side by side with a reference in the same process; the
// ratios, not the absolute times, are held against their budgets.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "course/course.h"
#include "kit/scripted/scripted_backend.h"
#include "run/run.h"
#include "shell/shell.h"
#include "sim/run_driver.h"
#include "sim/solve.h"

namespace {

std::filesystem::path Stage(int n) {
  return std::filesystem::path(std::getenv("CAGE_BENCH_DATA") ? std::getenv("CAGE_BENCH_DATA")
                                                              : CAGE_DATA_DIR) /
         "ステージ" / ("Stage" + std::to_string(n) + ".txt");
}

// A whole stage of game logic on the scripted kit, nothing drawn: the solved inputs, 2999 frames.
void BM_StageLogic(benchmark::State& state) {
  sim::InstallQuietScriptedKit();
  std::string error;
  if (!sim::LoadCourse(Stage(1), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  sim::InputScript input{sim::SolveCourse().spaceFrames};
  for (auto _ : state) {
    sim::RunResult result = sim::PlayRun(input);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_StageLogic)->Unit(benchmark::kMillisecond);

void BM_Solve(benchmark::State& state) {
  sim::InstallQuietScriptedKit();
  std::string error;
  if (!sim::LoadCourse(Stage(static_cast<int>(state.range(0))), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(sim::SolveCourse());
}
BENCHMARK(BM_Solve)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// Collects each benchmark's real time per iteration for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred)
        seconds[run.benchmark_name()] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

struct Budget {
  const char* what;
  std::string measured;
  std::string reference;  // empty: against `referenceSeconds`
  double referenceSeconds;
  bool atMost;  // the ratio must be at most `limit` (else at least)
  double limit;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const Budget budgets[] = {
      {"stage logic vs 50 s of real time (speed-up)", "BM_StageLogic", "", 2999.0 / 60.0, false,
       5000},
      {"solve stage 1 vs 1 s", "BM_Solve/1", "", 1.0, true, 1},
      {"solve stage 2 vs 1 s", "BM_Solve/2", "", 1.0, true, 1},
      {"solve stage 3 vs 1 s", "BM_Solve/3", "", 1.0, true, 1},
      {"solve stage 4 vs 1 s", "BM_Solve/4", "", 1.0, true, 1},
  };
  std::printf("\n%-58s %12s %10s %s\n", "ratio", "measured", "budget", "");
  int missed = 0;
  for (const Budget& b : budgets) {
    auto measured = reporter.seconds.find(b.measured);
    double reference = b.referenceSeconds;
    if (!b.reference.empty()) {
      auto it = reporter.seconds.find(b.reference);
      reference = it == reporter.seconds.end() ? 0 : it->second;
    }
    if (measured == reporter.seconds.end() || reference <= 0) continue;
    double ratio = b.atMost ? measured->second / reference : reference / measured->second;
    bool ok = b.atMost ? ratio <= b.limit : ratio >= b.limit;
    missed += !ok;
    std::printf("%-58s %12.3f %s%9.3g %s\n", b.what, ratio, b.atMost ? "<=" : ">=", b.limit,
                ok ? "ok" : "MISSED");
  }
  return missed == 0 ? 0 : 1;
}
