// cagerunner-sim: replays inputs through a run, proves stages clearable, checks stage files and
// plays the whole game headless. It runs the game's own code; it never restates a rule.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "kit/info_options.h"
#include "sim/check.h"
#include "sim/from_column.h"
#include "sim/input_script.h"
#include "sim/link.h"
#include "sim/play.h"
#include "sim/run_driver.h"
#include "sim/text_file.h"
#include "sim/trace.h"
#include "solver/solve.h"

namespace {

constexpr char kUsage[] =
    "usage:\n"
    "  cagerunner-sim trace STAGE_FILE [INPUT_SCRIPT] [--from-column N]\n"
    "                                                   CSV trace of one run (from column N:\n"
    "                                                   from where the solver's route reaches it)\n"
    "  cagerunner-sim solve STAGE_FILE                  an input script that clears the stage\n"
    "  cagerunner-sim check STAGE_FILE                  report on a stage file\n"
    "  cagerunner-sim play KEYS_SCRIPT [--data DIR] [--shot N=FILE.png]... [--close-at N]\n"
    "                     [--stats] [--audio] [--stage STAGE_FILE [--from-column N]]\n"
    "                                                   the whole game headless\n"
    "  cagerunner-sim link STAGE_FILE                   the stage's link code\n"
    "  cagerunner-sim unlink CODE                       the stage file of a link code\n"
    "  cagerunner-sim --help | --version\n"
    "See cagerunner-sim(1).\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

void PrintError(const std::string& error) {
  std::fprintf(stderr, "cagerunner-sim: %s\n", error.c_str());
}

int Trace(int argc, char** argv) {
  std::vector<std::string> args(argv + 2, argv + argc);
  std::optional<int> fromColumn;
  std::string error;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--from-column") continue;
    if (i + 1 == args.size()) return Usage();
    fromColumn = sim::ParseColumn(args[i + 1], error);
    if (!fromColumn) {
      PrintError("trace: " + error);
      return 2;
    }
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    break;
  }
  if (args.empty() || args.size() > 2) return Usage();
  sim::InputScript input;
  if (args.size() == 2) {
    std::string text;
    if (!sim::ReadTextFile(args[1], kit::script::kMaxScriptBytes, text, error)) {
      PrintError(error);
      return 2;
    }
    auto parsed = sim::ParseInputScript(text, error);
    if (!parsed) {
      PrintError(args[1] + ": " + error);
      return 2;
    }
    input = std::move(*parsed);
  }
  sim::InstallQuietScriptedKit();
  if (!sim::LoadCourse(args[0], error)) {
    PrintError(error);
    return 2;
  }
  if (fromColumn) {
    const auto frame = sim::StartGivenStageAtColumn(*fromColumn, error);
    if (!frame) {
      PrintError(error);
      return 1;
    }
    std::fprintf(stderr, "cagerunner-sim: the route reaches column %d in run frame %d\n",
                 *fromColumn, *frame);
  }
  sim::WriteTrace(input, std::cout);
  return 0;
}

int Solve(int argc, char** argv) {
  if (argc != 3) return Usage();
  sim::InstallQuietScriptedKit();
  std::string error;
  if (!sim::LoadCourse(argv[2], error)) {
    PrintError(error);
    return 2;
  }
  solver::SolveResult result = solver::SolveCourse();
  if (!result.cleared) {
    std::fprintf(stderr, "cagerunner-sim: %s\n", solver::DescribeFailure(result).c_str());
    return 1;
  }
  // Proof: the game's own run loop clears the stage with these inputs.
  const auto input = sim::InputScript::FromFrames(result.spaceFrames);
  if (sim::PlayRun(input).outcome != sim::RunOutcome::Clear) {
    std::fputs("cagerunner-sim: internal error: the found inputs do not clear the stage\n", stderr);
    return 3;
  }
  std::printf("# Space held in these run frames clears %s\n%s", argv[2],
              sim::FormatInputScript(result.spaceFrames).c_str());
  return 0;
}

int Play(int argc, char** argv) {
  std::string error;
  auto options = sim::ParsePlayArguments(std::vector<std::string>(argv + 2, argv + argc), error);
  if (!options) {
    PrintError(error);
    return 2;
  }
  return sim::PlayGame(*options);
}

}  // namespace

int main(int argc, char** argv) {
  if (auto answered = kit::AnswerInfoOption(argc, argv, "cagerunner-sim", kUsage)) return *answered;
  if (argc < 2) return Usage();
  std::string command = argv[1];
  if (command == "trace") return Trace(argc, argv);
  if (command == "solve") return Solve(argc, argv);
  if (command == "check") return argc == 3 ? sim::CheckStageFile(argv[2], std::cout) : Usage();
  if (command == "play") return Play(argc, argv);
  if (command == "link") return argc == 3 ? sim::PrintLinkCode(argv[2], std::cout) : Usage();
  if (command == "unlink") return argc == 3 ? sim::PrintUnlinkedStage(argv[2], std::cout) : Usage();
  return Usage();
}
