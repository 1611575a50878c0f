// Cage Runner's benchmarks, each measured side by side with a reference in the same process; the
// ratios, not the absolute times, are held against their budgets. This file runs them and prints
// the table; the benchmarks themselves are in the other files here.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Collects each benchmark's real time per iteration for the ratio table: the median of the
// repetitions when there are several (the machine is shared, so single runs wander), else the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.str();
      const double time =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") seconds[name] = time;
      } else {
        seconds[name] = time;  // the repetitions' median, reported after them, replaces it
      }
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

std::string Time(double seconds) {
  char text[32];
  if (seconds >= 1.0) {
    std::snprintf(text, sizeof text, "%.3g s", seconds);
  } else if (seconds >= 1e-3) {
    std::snprintf(text, sizeof text, "%.3g ms", seconds * 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.3g us", seconds * 1e6);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const Budget budgets[] = {
      {"run-phase frame vs frame copy", "BM_RunFrame", "BM_FrameCopy", 0, true, 6},
      {"stage select vs same with font kept", "BM_StageSelectFrame", "BM_StageSelectFrameFontKept",
       0, true, 1.3},
      {"stage-select frame vs frame copy", "BM_StageSelectFrame", "BM_FrameCopy", 0, true, 10},
      // A still screen's frame, equal to the last, against drawing it as before.
      {"still title vs drawn every frame", "BM_TitleFrame", "BM_TitleFrameDrawnEveryFrame", 0, true,
       0.2},
      {"still stage select vs drawn every frame", "BM_StageSelectFrame",
       "BM_StageSelectFrameDrawnEveryFrame", 0, true, 0.2},
      {"game-over frame vs frame copy", "BM_GameOverFrame", "BM_FrameCopy", 0, true, 10},
      {"stage-clear frame vs frame copy", "BM_StageClearFrame", "BM_FrameCopy", 0, true, 10},
      {"stage logic vs 50 s of real time (speed-up)", "BM_StageLogic", "", 2999.0 / 60.0, false,
       5000},
      {"solve stage 1 vs 1 s", "BM_Solve/1", "", 1.0, true, 1},
      {"solve stage 2 vs 1 s", "BM_Solve/2", "", 1.0, true, 1},
      {"solve stage 3 vs 1 s", "BM_Solve/3", "", 1.0, true, 1},
      {"solve stage 4 vs 1 s", "BM_Solve/4", "", 1.0, true, 1},
      {"start-up to first frame vs bare SDL start", "BM_StartUp", "BM_BareSdlStart", 0, true, 3},
      {"stage music start vs a 60 Hz frame", "BM_StageMusicStart", "", 1.0 / 60.0, true, 0.1},
  };
  std::printf("\n%-44s %10s %10s %10s %10s\n", "ratio", "measured", "reference", "ratio", "budget");
  int missed = 0;
  for (const Budget& b : budgets) {
    auto measured = reporter.seconds.find(b.measured);
    double reference = b.referenceSeconds;
    if (!b.reference.empty()) {
      auto it = reporter.seconds.find(b.reference);
      reference = it == reporter.seconds.end() ? 0 : it->second;
    }
    if (measured == reporter.seconds.end() || reference <= 0) {
      std::printf("%-44s %10s %10s %10s %s%-8.3g not measured\n", b.what, "-", "-", "-",
                  b.atMost ? "<=" : ">=", b.limit);
      ++missed;
      continue;
    }
    double ratio = b.atMost ? measured->second / reference : reference / measured->second;
    bool ok = b.atMost ? ratio <= b.limit : ratio >= b.limit;
    missed += !ok;
    std::printf("%-44s %10s %10s %10.3g %s%-8.3g %s\n", b.what, Time(measured->second).c_str(),
                Time(reference).c_str(), ratio, b.atMost ? "<=" : ">=", b.limit,
                ok ? "ok" : "MISSED");
  }
  return missed == 0 ? 0 : 1;
}
