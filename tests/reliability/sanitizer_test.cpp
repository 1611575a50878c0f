// Under the sanitizers a leak found at exit must fail the process in a way no test can take for
// the game's own status 1 (a stage file that cannot be opened): the sanitizer's default status
// for a finding is 1 too.
#include <gtest/gtest.h>

#include "child_process.h"

namespace reliability {
namespace {

TEST(SanitizerFindings, AreNeverTakenForStatusOne) {
#ifndef CAGE_LEAK_THEN_EXIT
  GTEST_SKIP() << "built without the sanitizers";
#else
  const fs::path dir = FreshDir("leak");
  ChildProcess leaker({CAGE_LEAK_THEN_EXIT}, {}, dir);
  const std::optional<int> status = leaker.WaitFor(std::chrono::milliseconds(30000));
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status)) << "exit status " << WEXITSTATUS(*status);
  EXPECT_NE(leaker.Errors().find("LeakSanitizer"), std::string::npos) << leaker.Errors();
  fs::remove_all(dir);
#endif
}

}  // namespace
}  // namespace reliability
