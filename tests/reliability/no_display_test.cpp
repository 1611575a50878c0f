// The game started where it cannot open its window: one line from the kit on stderr, nothing on
// the screen or stdout, and status 1, for a game that could not run is a failure.
#include <gtest/gtest.h>

#include "child_process.h"

namespace reliability {
namespace {

struct Case {
  const char* name;
  std::vector<std::string> environment;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class NoDisplay : public testing::TestWithParam<Case> {};

TEST_P(NoDisplay, EndsWithStatusOneAndOneKitLine) {
  const fs::path dir = FreshDir(GetParam().name);
  std::vector<std::string> environment = {"-WAYLAND_DISPLAY", "-SDL_VIDEODRIVER"};
  for (const std::string& entry : GetParam().environment) environment.push_back(entry);
  ChildProcess game({CAGE_GAME}, environment, dir);
  const std::optional<int> status = game.WaitFor(std::chrono::milliseconds(20000));
  ASSERT_TRUE(status) << "still running";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1) << game.Errors();
  EXPECT_EQ(game.Out(), "");
  const std::string errors = game.Errors();
  size_t kitLines = 0;
  for (size_t at = errors.find("kit: "); at != std::string::npos; at = errors.find("kit: ", at + 1))
    ++kitLines;
  EXPECT_EQ(kitLines, 1u) << errors;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoDisplay,
    testing::Values(Case{"NoDisplayNamed", {"-DISPLAY"}},
                    // Nothing listens there: the connection is refused at once.
                    Case{"DisplayNotThere", {"DISPLAY=127.0.0.1:97"}},
                    Case{"DisplaySocketNotThere", {"DISPLAY=:97"}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace reliability
