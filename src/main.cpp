// The process entry: the game on the SDL backend.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/command_line.h"
#include "kit/given_file.h"
#include "kit/info_options.h"
#include "kit/sdl/sdl_backend.h"
#include "shell/shell.h"

namespace {

constexpr char kProgram[] = "cagerunner";
constexpr char kUsage[] =
    "usage: cagerunner [--] [STAGE_FILE]\n"
    "       cagerunner --help | --version\n"
    "Plays Cage Runner in a window; with STAGE_FILE, Enter on the title plays that stage file.\n"
    "Keys: Enter chooses, Up and Down move in the menus, Space jumps, F11 or Alt+Enter toggles\n"
    "fullscreen. \"--\" ends the options, so \"cagerunner -- -x\" plays a file named -x.\n"
    "See cagerunner(6).\n";

// A command line the game cannot take: one line on stderr, status 2, as other programs do.
int UsageError(const std::string& what) {
  std::fprintf(stderr, "%s: %s%s\n", kProgram, what.c_str(), kit::SeeHelp(kProgram).c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto answered = kit::AnswerInfoOption(argc, argv, kProgram, kUsage)) return *answered;
  std::string error;
  const auto arguments =
      kit::SplitCommandLine(std::vector<std::string>(argv + 1, argv + argc), {}, error);
  if (!arguments) return UsageError(error);
  if (arguments->operands.size() > 1) {
    return UsageError("one stage file at most, not \"" + arguments->operands[1] + "\" as well");
  }
  // `cagerunner STAGE_FILE`: Enter on the title plays that stage file.
  std::optional<kit::GivenFile> givenStage;
  if (!arguments->operands.empty()) {
    givenStage = kit::GivenFile::Open(arguments->operands[0], error);
    if (!givenStage) {
      std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
      return 1;
    }
    givenStageFile = givenStage->GamePath();
  }
  auto backend = std::make_unique<kit::sdl::SdlBackend>();
  const kit::sdl::SdlBackend& sdl = *backend;
  kit::SetBackend(std::move(backend));
  int code = GameMain();
  // A game that could not open its window has failed, whatever it returns; the kit said why.
  if (sdl.StartFailed()) code = 1;
  kit::SetBackend(nullptr);
  return code;
}
