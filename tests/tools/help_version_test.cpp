// --help and --version of both programs: the answer on standard output, status 0, nothing on
// standard error, and the game neither starts nor looks for a display; a failed write is status 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "kit/info_options.h"

namespace e2e {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(HelpAndVersion, AnswerOnStandardOutputWithStatusZero) {
  const std::string version = std::string(kit::Version());
  struct Case {
    const char* program;
    const char* option;
    std::string firstLine;          // exactly, or (for help) its start
    std::vector<const char*> says;  // in the whole answer
  };
  const std::vector<Case> cases = {
      {CAGE_GAME, "--version", "cagerunner " + version, {}},
      {CAGE_GAME, "--help", "usage: cagerunner", {"--version", "cagerunner(6)"}},
      {CAGE_GAME, "-h", "usage: cagerunner", {"--help"}},
      {CAGE_SIM, "--version", "cagerunner-sim " + version, {}},
      {CAGE_SIM,
       "--help",
       "usage:",
       {" trace ", " solve ", " check ", " play ", "cagerunner-sim(1)"}},
      {CAGE_SIM, "-h", "usage:", {"--close-at"}},
  };
  for (const Case& c : cases) {
    const std::string what = fs::path(c.program).filename().string() + " " + c.option;
    // No display: a game that started anyway would say so on stderr and end with status 1.
    const ProcessResult result = RunCommand({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                                             "SDL_VIDEODRIVER", c.program, c.option});
    EXPECT_EQ(result.status, 0) << what << "\n" << result.errors;
    EXPECT_EQ(result.errors, "") << what;
    ASSERT_FALSE(result.lines.empty()) << what;
    if (std::string(c.option) == "--version") {
      EXPECT_EQ(result.lines, std::vector<std::string>{c.firstLine}) << what;
    } else {
      EXPECT_EQ(result.lines.front().rfind(c.firstLine, 0), 0u) << what << ": " << result.lines[0];
    }
    const std::string answer = Joined(result.lines);
    for (const char* part : c.says) {
      EXPECT_NE(answer.find(part), std::string::npos) << what << " lacks " << part;
    }
  }
}

// An answer that could not be written is a failure, not a success.
TEST(HelpAndVersion, AnAnswerThatCannotBeWrittenIsStatusOne) {
  for (const char* program : {CAGE_GAME, CAGE_SIM}) {
    for (const char* option : {"--help", "--version"}) {
      const ProcessResult result =
          RunCommand({"sh", "-c", std::string("\"$0\" ") + option + " >/dev/full", program});
      EXPECT_EQ(result.status, 1) << program << " " << option;
    }
  }
}

}  // namespace
}  // namespace e2e
