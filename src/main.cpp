// The process entry: the game on the SDL backend.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "kit/backend.h"
#include "kit/given_file.h"
#include "kit/info_options.h"
#include "kit/sdl/sdl_backend.h"
#include "shell/shell.h"

namespace {

constexpr char kUsage[] =
    "usage: cagerunner [STAGE_FILE]\n"
    "       cagerunner --help | --version\n"
    "Plays Cage Runner in a window; with STAGE_FILE, Enter on the title plays that stage file.\n"
    "Keys: Enter chooses, Up and Down move in the menus, Space jumps, F11 or Alt+Enter toggles\n"
    "fullscreen. See cagerunner(6).\n";

}  // namespace

int main(int argc, char** argv) {
  if (auto answered = kit::AnswerInfoOption(argc, argv, "cagerunner", kUsage)) return *answered;
  // `cagerunner STAGE_FILE`: Enter on the title plays that stage file.
  std::optional<kit::GivenFile> givenStage;
  if (argc > 1) {
    std::string error;
    givenStage = kit::GivenFile::Open(argv[1], error);
    if (!givenStage) {
      std::fprintf(stderr, "cagerunner: %s\n", error.c_str());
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
