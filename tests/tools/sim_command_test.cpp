// cagerunner-sim's command line: options it refuses, files it refuses to read, screenshots it
// could not write, and scripts whose numbers are large.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {

// Counts newline characters, so a last line without one is not counted.
int LineCount(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// One command line that play must refuse; the name only labels failure messages.
struct BadPlay {
  const char* name;
  std::vector<std::string> args;  // after "play KEYS"
  // A well-formed script by default, so that a case which sets only args is refused for its
  // options.
  const char* keys = "2 enter\n";
};

// Empty stdout matters as much as the status: play prints scene changes there, so a line would
// show that the game had begun before the refusal.
TEST(SimPlay, RefusesBadOptionsWithOneLineAndStatusTwo) {
  const std::vector<BadPlay> cases = {
      {"close-at a word", {"--close-at", "abc"}},
      {"close-at zero", {"--close-at", "0"}},
      {"close-at negative", {"--close-at", "-5"}},
      {"close-at too large", {"--close-at", "99999999999"}},
      {"close-at a fraction", {"--close-at", "1.5"}},
      {"close-at empty", {"--close-at", ""}},
      {"close-at missing", {"--close-at"}},
      {"shot without a file", {"--shot", "5"}},
      {"shot with an empty file", {"--shot", "5="}},
      {"shot at frame zero", {"--shot", "0=a.png"}},
      {"shot at a word", {"--shot", "x=a.png"}},
      {"shot after the close", {"--close-at", "20", "--shot", "50=a.png"}},
      {"shot twice for one frame", {"--shot", "5=a.png", "--shot", "5=b.png"}},
      {"data missing", {"--data"}},
      {"unknown option", {"--frobnicate"}},
      {"keys script malformed", {}, "3 - x enter\n"},
      {"keys script frame too large", {}, "99999999999 enter\n"},
      {"from-column without a stage", {"--from-column", "100"}},
      {"from-column past the course", {"--from-column", "300"}},
      {"from-column a word", {"--from-column", "middle"}},
  };
  for (const BadPlay& c : cases) {
    const fs::path keys = e2e::WriteScratchFile("sim-command", "keys.txt", c.keys);
    std::vector<std::string> command = {CAGE_SIM, "play", keys.string()};
    // The case's arguments come last, so an option listed without its value really is the end of
    // the command line.
    command.insert(command.end(), c.args.begin(), c.args.end());
    const ProcessResult result = RunCommand(command);
    EXPECT_EQ(result.status, 2) << c.name << "\n" << result.errors;
    EXPECT_EQ(LineCount(result.errors), 1) << c.name << "\n" << result.errors;
    EXPECT_TRUE(result.lines.empty()) << c.name;
  }
}

// The folder "such" is never created, so the picture has nowhere to go. The play still runs to its
// end and prints "exit,0"; the failure shows in the process status and on stderr.
TEST(SimPlay, AScreenshotThatCannotBeWrittenFailsThePlay) {
  const fs::path keys = e2e::WriteScratchFile("sim-command", "keys.txt", "2 enter\n");
  const ProcessResult result =
      RunCommand({CAGE_SIM, "play", keys.string(), "--data", DataDir().string(), "--shot",
                  "3=" + (ScratchDir("no") / "such" / "x.png").string()});
  EXPECT_NE(result.status, 0) << result.errors;
  EXPECT_NE(result.errors.find("not written"), std::string::npos) << result.errors;
  // Stops here when there is no output, since back() on an empty vector is undefined.
  ASSERT_FALSE(result.lines.empty());
  EXPECT_EQ(result.lines.back(), "exit,0");
}

// Files that are not stage files or scripts: each refused at once with one line, never read.
TEST(SimCommands, RefuseWhatIsNotARegularFile) {
  const fs::path folder = ScratchDir("odd-files");
  const fs::path fifo = folder / "fifo";
  // Opening a pipe that has no writer blocks, and /dev/zero never ends, so a command that tried to
  // read either would hang instead of failing an expectation.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // 9000 zeros are a course of full size, 300 columns of 30 cells. It stands as the good first
  // file in the trace cases whose second argument is the one to be refused.
  const fs::path course =
      e2e::WriteScratchFile("sim-command", "course.txt", std::string(9000, '0'));
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const std::vector<Case> cases = {
      {{"check", "/dev/zero"}, "not a regular file"},
      {{"check", fifo.string()}, "not a regular file"},
      {{"check", folder.string()}, "a directory"},
      {{"trace", "/dev/zero"}, "not a regular file"},
      {{"trace", folder.string()}, "a directory"},
      {{"solve", fifo.string()}, "not a regular file"},
      {{"trace", course.string(), folder.string()}, "a directory"},
      {{"trace", course.string(), "/dev/zero"}, "not a regular file"},
      {{"play", folder.string()}, "a directory"},
      {{"play", fifo.string()}, "not a regular file"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> command = {CAGE_SIM};
    command.insert(command.end(), c.args.begin(), c.args.end());
    const ProcessResult result = RunCommand(command);
    // The last argument is the refused one in each case, so it is enough to name the case.
    const std::string what = c.args[0] + " " + c.args.back();
    EXPECT_EQ(result.status, 2) << what;
    // check reports on stdout, the other commands on stderr.
    std::string said = result.errors;
    for (const std::string& line : result.lines) said += line + "\n";
    EXPECT_NE(said.find(c.says), std::string::npos) << what << ": " << said;
  }
}

// Sixty ranges a million frames long: a script of 1.5 KB costs what its text costs, and holds
// Space through the whole run exactly as "1-3000" does.
TEST(SimTrace, AScriptOfHugeRangesCostsWhatItsTextCosts) {
  // The ranges overlap: the first is 1-1000001 and the last 414-1000414. Storing them frame by
  // frame would take some sixty million insertions, while the text has at most 12 characters a
  // line, 720 in all.
  std::string huge;
  for (int i = 0; i < 60; ++i) {
    const int from = 1 + i * 7;
    huge += std::to_string(from) + "-" + std::to_string(from + 1000000) + "\n";
  }
  ASSERT_LT(huge.size(), 1500u);
  const fs::path stage = StageFile(1);
  const ProcessResult big =
      RunCommand({CAGE_SIM, "trace", stage.string(),
                  e2e::WriteScratchFile("sim-command", "huge.txt", huge).string()});
  const ProcessResult plain =
      RunCommand({CAGE_SIM, "trace", stage.string(),
                  e2e::WriteScratchFile("sim-command", "plain.txt", "1-3000\n").string()});
  // Checked before the outputs are compared, because two runs that both failed could also print
  // the same lines.
  ASSERT_EQ(big.status, 0) << big.errors;
  // Together the ranges cover every frame from 1 to 1000414, far beyond the 2999 run frames of a
  // cleared stage, so the trace must match that of the single range.
  EXPECT_EQ(big.lines, plain.lines);

  // A script longer than any script needs is refused before it is parsed.
  const ProcessResult tooLong = RunCommand(
      {CAGE_SIM, "trace", stage.string(),
       e2e::WriteScratchFile("sim-command", "long.txt", std::string(2 << 20, '\n')).string()});
  // The script is 2 << 20 newlines, 2097152 bytes. Status 2 alone could come from another refusal,
  // so the message is checked too.
  EXPECT_EQ(tooLong.status, 2);
  EXPECT_NE(tooLong.errors.find("longer than"), std::string::npos) << tooLong.errors;
}

}  // namespace
}  // namespace e2e
