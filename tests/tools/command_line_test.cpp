// Both programs' command lines as other programs': an option they do not know, or a command line
// they cannot take, is one line on stderr naming it and --help, with status 2 and nothing done;
// "--" ends the options, so files whose names start with "-" are read as files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {

// `program args...` run in `folder`, with no display, so a game that started anyway says so.
ProcessResult RunIn(const fs::path& folder, const std::string& program,
                    const std::vector<std::string>& args) {
  std::vector<std::string> command = {"env",
                                      "-u",
                                      "DISPLAY",
                                      "-u",
                                      "WAYLAND_DISPLAY",
                                      "-u",
                                      "SDL_VIDEODRIVER",
                                      "sh",
                                      "-c",
                                      "cd \"$0\" && exec \"$@\"",
                                      folder.string(),
                                      program};
  command.insert(command.end(), args.begin(), args.end());
  return RunCommand(command);
}

// A folder holding a clearable stage, its solution and a keys script, each named like an option.
fs::path FilesNamedLikeOptions() {
  const fs::path folder = ScratchDir("dash-files");
  fs::copy_file(StageFile(1), folder / "-x");
  const ProcessResult solved = RunCommand({CAGE_SIM, "solve", StageFile(1).string()});
  EXPECT_EQ(solved.status, 0) << solved.errors;
  std::ofstream solution(folder / "-solution");
  for (const std::string& line : solved.lines) solution << line << "\n";
  return folder;
}

TEST(CommandLine, ARefusedCommandLineIsOneLineNamingHelpWithStatusTwo) {
  const fs::path folder = FilesNamedLikeOptions();
  struct Case {
    const char* program;
    std::vector<std::string> args;
    const char* names;  // in the line, besides "--help"
  };
  const std::vector<Case> cases = {
      {CAGE_GAME, {"--bogus"}, "\"--bogus\""},
      {CAGE_GAME, {"-x"}, "\"-x\""},
      {CAGE_GAME, {"--", "-x", "-solution"}, "\"-solution\""},
      {CAGE_GAME, {"-x", "--"}, "\"-x\""},
      {CAGE_SIM, {"--bogus"}, "\"--bogus\""},
      {CAGE_SIM, {"-x"}, "\"-x\""},
      {CAGE_SIM, {"bogus"}, "\"bogus\""},
      {CAGE_SIM, {"check", "--bogus", "--", "-x"}, "\"--bogus\""},
      {CAGE_SIM, {"check", "-x"}, "\"-x\""},
      {CAGE_SIM, {"check"}, "check takes STAGE_FILE"},
      {CAGE_SIM, {"check", "--", "-x", "-x"}, "check takes STAGE_FILE"},
      {CAGE_SIM, {"trace", "--", "-x", "-solution", "-x"}, "trace takes"},
      {CAGE_SIM, {"solve", "-x"}, "\"-x\""},
      {CAGE_SIM, {"link", "-q", "--", "-x"}, "\"-q\""},
      {CAGE_SIM, {"unlink", "-v"}, "\"-v\""},
      {CAGE_SIM, {"play", "--", "-x", "--bogus"}, "\"--bogus\" as well"},
      {CAGE_SIM, {"play", "--bogus", "-x"}, "\"--bogus\""},
      {CAGE_SIM, {"play", "--close-at"}, "--close-at needs a value"},
      {CAGE_SIM, {"play"}, "keys script"},
  };
  for (const Case& c : cases) {
    std::string what = fs::path(c.program).filename().string();
    for (const std::string& arg : c.args) what += " " + arg;
    const ProcessResult result = RunIn(folder, c.program, c.args);
    EXPECT_EQ(result.status, 2) << what << "\n" << result.errors;
    EXPECT_TRUE(result.lines.empty()) << what;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << what << "\n"
                                                                               << result.errors;
    const std::string program = fs::path(c.program).filename().string();
    EXPECT_NE(result.errors.find(c.names), std::string::npos) << what << "\n" << result.errors;
    EXPECT_NE(result.errors.find("(see " + program + " --help)"), std::string::npos)
        << what << "\n"
        << result.errors;
  }
}

TEST(CommandLine, DoubleDashEndsTheOptionsSoFilesNamedLikeOptionsAreRead) {
  const fs::path folder = FilesNamedLikeOptions();
  std::ofstream(folder / "-keys") << "2 enter\n";
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int status;
    const char* says;  // a line of stdout or stderr starts with it
  };
  const std::vector<Case> cases = {
      // The stage file is opened, then the game looks for a display: it took "-x" as its stage.
      {CAGE_GAME, {"--", "-x"}, 1, "kit: no display"},
      {CAGE_GAME, {"--", "-missing"}, 1, "cagerunner: cannot open -missing"},
      {CAGE_SIM, {"check", "--", "-x"}, 0, "size: 9000 bytes"},
      {CAGE_SIM, {"trace", "--", "-x", "-solution"}, 0, "end,clear,"},
      {CAGE_SIM, {"solve", "--", "-x"}, 0, "# Space held in these run frames clears -x"},
      {CAGE_SIM, {"link", "--", "-x"}, 0, "2"},  // a code of the current version
      {CAGE_SIM,
       {"play", "--data", DataDir().string(), "--close-at", "5", "--", "-keys"},
       0,
       "3,SceneStageSelect"},
      {CAGE_SIM,
       {"play", "--stage", "-x", "--data", DataDir().string(), "--close-at", "5", "--", "-keys"},
       0,
       "3,SceneStage1"},
  };
  for (const Case& c : cases) {
    std::string what = fs::path(c.program).filename().string();
    for (const std::string& arg : c.args) what += " " + arg;
    const ProcessResult result = RunIn(folder, c.program, c.args);
    EXPECT_EQ(result.status, c.status) << what << "\n" << result.errors;
    std::vector<std::string> said = result.lines;
    for (size_t at = 0; at < result.errors.size();) {
      const size_t end = std::min(result.errors.find('\n', at), result.errors.size());
      said.push_back(result.errors.substr(at, end - at));
      at = end + 1;
    }
    EXPECT_TRUE(std::any_of(said.begin(), said.end(),
                            [&](const std::string& line) { return line.rfind(c.says, 0) == 0; }))
        << what << " does not say " << c.says << "\n"
        << result.errors;
    EXPECT_EQ(result.errors.find("option"), std::string::npos) << what << "\n" << result.errors;
  }
}

}  // namespace
}  // namespace e2e
