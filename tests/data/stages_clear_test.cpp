// Each shipped stage passes `cagerunner-sim check`, and the inputs `solve` prints for it clear it
// when replayed by `trace`: the stages stay clearable whatever changes in them or in the game.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "harness.h"

namespace e2e {
namespace {

class ShippedStage : public ::testing::TestWithParam<int> {};

TEST_P(ShippedStage, PassesCheckAndIsClearedByTheSolvedInputs) {
  const fs::path stage = StageFile(GetParam());

  ProcessResult check = RunCommand({CAGE_SIM, "check", stage.string()});
  EXPECT_EQ(check.status, 0) << check.errors;

  ProcessResult solve = RunCommand({CAGE_SIM, "solve", stage.string()});
  ASSERT_EQ(solve.status, 0) << "solve found no way through " << stage;
  const fs::path inputs = ScratchDir("solved") / "inputs.txt";
  std::ofstream out(inputs);
  for (const std::string& line : solve.lines) out << line << "\n";
  out.close();

  ProcessResult trace = RunCommand({CAGE_SIM, "trace", stage.string(), inputs.string()});
  EXPECT_EQ(trace.status, 0);
  ASSERT_FALSE(trace.lines.empty());
  EXPECT_EQ(trace.lines.back(), "end,clear," + std::to_string(kRunFramesOfAClear));
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedStage, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace e2e
