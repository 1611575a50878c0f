// cagerunner-sim: replays inputs through a run, proves stages clearable, checks stage files and
// plays the whole game headless. It runs the game's own code; it never restates a rule.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "sim/check.h"
#include "sim/input_script.h"
#include "sim/play.h"
#include "sim/run_driver.h"
#include "sim/solve.h"
#include "sim/trace.h"

namespace {

constexpr char kUsage[] =
    "usage:\n"
    "  cagerunner-sim trace STAGE_FILE [INPUT_SCRIPT]   CSV trace of one run\n"
    "  cagerunner-sim solve STAGE_FILE                  an input script that clears the stage\n"
    "  cagerunner-sim check STAGE_FILE                  report on a stage file\n"
    "  cagerunner-sim play KEYS_SCRIPT [--data DIR] [--shot N=FILE.png]... [--close-at N]\n"
    "                     [--stats] [--audio]           the whole game headless\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Trace(int argc, char** argv) {
  if (argc < 3 || argc > 4) return Usage();
  sim::InputScript input;
  if (argc == 4) {
    std::ifstream in(argv[3]);
    if (!in) {
      std::fprintf(stderr, "cagerunner-sim: cannot open %s\n", argv[3]);
      return 2;
    }
    std::string error;
    auto parsed = sim::ParseInputScript(in, error);
    if (!parsed) {
      std::fprintf(stderr, "cagerunner-sim: %s: %s\n", argv[3], error.c_str());
      return 2;
    }
    input = *parsed;
  }
  sim::InstallQuietScriptedKit();
  std::string error;
  if (!sim::LoadCourse(argv[2], error)) {
    std::fprintf(stderr, "cagerunner-sim: %s\n", error.c_str());
    return 2;
  }
  sim::WriteTrace(input, std::cout);
  return 0;
}

int Solve(int argc, char** argv) {
  if (argc != 3) return Usage();
  sim::InstallQuietScriptedKit();
  std::string error;
  if (!sim::LoadCourse(argv[2], error)) {
    std::fprintf(stderr, "cagerunner-sim: %s\n", error.c_str());
    return 2;
  }
  sim::SolveResult result = sim::SolveCourse();
  if (!result.cleared) {
    std::fprintf(stderr, "cagerunner-sim: %s\n", sim::DescribeFailure(result).c_str());
    return 1;
  }
  // Proof: the game's own run loop clears the stage with these inputs.
  sim::InputScript input{result.spaceFrames};
  if (sim::PlayRun(input).outcome != sim::RunOutcome::Clear) {
    std::fputs("cagerunner-sim: internal error: the found inputs do not clear the stage\n", stderr);
    return 3;
  }
  std::printf("# Space held in these run frames clears %s\n%s", argv[2],
              sim::FormatInputScript(result.spaceFrames).c_str());
  return 0;
}

int Play(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::ifstream in(argv[2]);
  if (!in) {
    std::fprintf(stderr, "cagerunner-sim: cannot open %s\n", argv[2]);
    return 2;
  }
  std::string error;
  auto keys = sim::ParseKeysScript(in, error);
  if (!keys) {
    std::fprintf(stderr, "cagerunner-sim: %s: %s\n", argv[2], error.c_str());
    return 2;
  }
  sim::PlayOptions options;
  options.keys = *keys;
  int lastShot = 0;
  for (int i = 3; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--data" && hasValue) {
      options.dataDir = argv[++i];
    } else if (arg == "--stats") {
      options.stats = true;
    } else if (arg == "--audio") {
      options.audio = true;
    } else if (arg == "--close-at" && hasValue) {
      options.closeAt = std::atoi(argv[++i]);
    } else if (arg == "--shot" && hasValue) {
      std::string shot = argv[++i];
      auto eq = shot.find('=');
      int frame = eq == std::string::npos ? 0 : std::atoi(shot.substr(0, eq).c_str());
      if (frame < 1) return Usage();
      options.shots[frame] = shot.substr(eq + 1);
      lastShot = std::max(lastShot, frame);
    } else {
      return Usage();
    }
  }
  // Without --close-at the window closes after the last frame the script or a shot names.
  if (!options.closeAt) options.closeAt = std::max(options.keys.LastFrame(), lastShot);
  return sim::PlayGame(options);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string command = argv[1];
  if (command == "trace") return Trace(argc, argv);
  if (command == "solve") return Solve(argc, argv);
  if (command == "check") return argc == 3 ? sim::CheckStageFile(argv[2], std::cout) : Usage();
  if (command == "play") return Play(argc, argv);
  return Usage();
}
