// cagerunner-sim: replays inputs through a run, proves stages clearable, checks stage files and
// plays the whole game headless. It runs the game's own code; it never restates a rule.
#include <cstdio>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/command_line.h"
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

// Shown on stderr when no command is given, and also handed to the handling of the information
// options in main.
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
    "\"--\" ends the options: cagerunner-sim check -- -x.txt checks a file named -x.txt.\n"
    "See cagerunner-sim(1).\n";

constexpr char kProgram[] = "cagerunner-sim";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// A command line the tool cannot take: one line on stderr, status 2.
int UsageError(const std::string& what) {
  std::fprintf(stderr, "%s: %s%s\n", kProgram, what.c_str(), kit::SeeHelp(kProgram).c_str());
  return 2;
}

// Only prints. The caller picks the exit status, as the same kind of message goes with 1, 2 or 3.
void PrintError(const std::string& error) {
  std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
}

using Operands = std::vector<std::string>;

// Checks the column and the input script before any course is loaded, so a bad argument is
// reported first. RunCommand has already made sure that there are one or two operands.
int Trace(const kit::SplitArguments& given) {
  const Operands& operands = given.operands;
  std::optional<int> fromColumn;
  std::string error;
  // If the option is given more than once, each value is checked and the last one counts.
  for (const kit::GivenOption& option : given.options) {  // --from-column, the only one
    fromColumn = sim::ParseColumn(option.value, error);
    if (!fromColumn) {
      PrintError("trace: " + error);
      return 2;
    }
  }
  // Without a script this stays empty, which means Space is not held in any frame.
  sim::InputScript input;
  if (operands.size() == 2) {
    std::string text;
    if (!sim::ReadTextFile(operands[1], kit::script::kMaxScriptBytes, text, error)) {
      PrintError(error);
      return 2;
    }
    auto parsed = sim::ParseInputScript(text, error);
    if (!parsed) {
      PrintError(operands[1] + ": " + error);
      return 2;
    }
    input = std::move(*parsed);
  }
  sim::InstallQuietScriptedKit();
  if (!sim::LoadCourse(operands[0], error)) {
    PrintError(error);
    return 2;
  }
  if (fromColumn) {
    // Needs the course loaded above, because it solves that course. A route that does not reach
    // the column gives status 1, unlike the 2 for unusable input.
    const auto frame = sim::StartGivenStageAtColumn(*fromColumn, error);
    if (!frame) {
      PrintError(error);
      return 1;
    }
    // Goes to stderr so that stdout carries nothing but the trace.
    std::fprintf(stderr, "cagerunner-sim: the route reaches column %d in run frame %d\n",
                 *fromColumn, *frame);
  }
  sim::WriteTrace(input, std::cout);
  return 0;
}

// Returns 0 with a script on stdout, 1 if no way through was found, 2 if the stage cannot be
// loaded, and 3 if the replay disagrees with the solver.
int Solve(const kit::SplitArguments& given) {
  const Operands& operands = given.operands;
  sim::InstallQuietScriptedKit();
  std::string error;
  if (!sim::LoadCourse(operands[0], error)) {
    PrintError(error);
    return 2;
  }
  solver::SolveResult result = solver::SolveCourse();
  if (!result.cleared) {
    PrintError(solver::DescribeFailure(result));
    return 1;
  }
  // Proof: the game's own run loop clears the stage with these inputs.
  const auto input = sim::InputScript::FromFrames(result.spaceFrames);
  if (sim::PlayRun(input).outcome != sim::RunOutcome::Clear) {
    PrintError("internal error: the found inputs do not clear the stage");
    return 3;
  }
  std::printf("# Space held in these run frames clears %s\n%s", operands[0].c_str(),
              sim::FormatInputScript(result.spaceFrames).c_str());
  return 0;
}

constexpr kit::OptionSpec kTraceOptions[] = {{"--from-column", true}};

// A command, the options and operands it takes and how it runs; play parses its own options.
struct Command {
  std::string_view name;
  // A view, not a copy, so it has to point at an array that outlives the table, as kTraceOptions
  // does.
  std::span<const kit::OptionSpec> options;
  std::string_view operands;  // as the usage names them
  // Both limits are inclusive. The run functions index their operands without checking, so a
  // command that reads operands[0] needs at least 1 here.
  size_t fewest;
  size_t most;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  int (*run)(const kit::SplitArguments&);
};

// A new command needs just a row here and its text in kUsage. An empty option list means that the
// command takes no options of its own.
const Command kCommands[] = {
    {"trace", kTraceOptions, "STAGE_FILE [INPUT_SCRIPT] [--from-column N]", 1, 2, Trace},
    {"solve", {}, "STAGE_FILE", 1, 1, Solve},
    {"check",
     {},
     "STAGE_FILE",
     1,
     1,
     [](const kit::SplitArguments& given) {
       return sim::CheckStageFile(given.operands[0], std::cout);
     }},
    {"link",
     {},
     "STAGE_FILE",
     1,
     1,
     [](const kit::SplitArguments& given) {
       return sim::PrintLinkCode(given.operands[0], std::cout);
     }},
    {"unlink",
     {},
     "CODE",
     1,
     1,
     [](const kit::SplitArguments& given) {
       return sim::PrintUnlinkedStage(given.operands[0], std::cout);
     }},
};

int Play(const std::vector<std::string>& args) {
  std::string error;
  auto options = sim::ParsePlayArguments(args, error);
  if (!options) {
    PrintError(error);
    return 2;
  }
  return sim::PlayGame(*options);
}

int RunCommand(const std::string& name, const std::vector<std::string>& args) {
  // Handled ahead of the table because play needs its arguments unsplit.
  if (name == "play") return Play(args);
  for (const Command& command : kCommands) {
    if (command.name != name) continue;
    std::string error;
    const auto split = kit::SplitCommandLine(args, command.options, error);
    if (!split) return UsageError(name + ": " + error);
    const size_t count = split->operands.size();
    // Runs before the command does, which is what makes the operand indexing there valid.
    if (count < command.fewest || count > command.most) {
      return UsageError(name + " takes " + std::string(command.operands));
    }
    return command.run(*split);
  }
  // A lone "-" has length 1 and is therefore reported as an unknown command, not as an option.
  if (name.size() > 1 && name[0] == '-') return UsageError("unknown option \"" + name + "\"");
  return UsageError("unknown command \"" + name + "\"");
}

}  // namespace

int main(int argc, char** argv) {
  // The optional holds an exit status, so an answered option ends the program even when that
  // status is 0.
  if (auto answered = kit::AnswerInfoOption(argc, argv, kProgram, kUsage)) return *answered;
  // Must come before the next line, which reads argv[1] and starts the argument list at argv + 2.
  if (argc < 2) return Usage();
  return RunCommand(argv[1], std::vector<std::string>(argv + 2, argv + argc));
}
