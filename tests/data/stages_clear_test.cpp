// Each shipped stage passes `cagerunner-sim check`, and the inputs `solve` prints for it clear it
// when replayed by `trace`: the stages stay clearable whatever changes in them or in the game.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Command {
  std::string output;
  int status = -1;
};

Command RunCommand(const std::string& commandLine) {
  Command result;
  FILE* pipe = popen(commandLine.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer;
  size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.output.append(buffer.data(), got);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Quoted(const fs::path& path) {
  std::string quoted(1, '\'');
  quoted.append(path.string());
  quoted.push_back('\'');
  return quoted;
}

std::string LastLine(const std::string& text) {
  size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

class ShippedStage : public ::testing::TestWithParam<int> {};

TEST_P(ShippedStage, PassesCheckAndIsClearedByTheSolvedInputs) {
  const std::string sim = CAGE_SIM;
  const fs::path stage = fs::path(CAGE_DATA_DIR) / fs::u8path("ステージ") /
                         ("Stage" + std::to_string(GetParam()) + ".txt");

  Command check = RunCommand(sim + " check " + Quoted(stage) + " 2>&1");
  EXPECT_EQ(check.status, 0) << check.output;

  Command solve = RunCommand(sim + " solve " + Quoted(stage));
  ASSERT_EQ(solve.status, 0) << "solve found no way through " << stage;
  fs::path inputs = fs::temp_directory_path() /
                    ("cagerunner-data-test-solved-" + std::to_string(GetParam()) + ".txt");
  std::ofstream(inputs) << solve.output;

  Command trace = RunCommand(sim + " trace " + Quoted(stage) + " " + Quoted(inputs));
  EXPECT_EQ(trace.status, 0);
  EXPECT_EQ(LastLine(trace.output), "end,clear,2999");
  fs::remove(inputs);
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedStage, ::testing::Values(1, 2, 3, 4));

}  // namespace
