// SIGTERM and SIGINT end the game within a second, whatever it is doing: in order (status 0, as
// when its window is closed) while it runs its frames, at once (by the signal) while it is blocked
// in a system call, and at once on a second signal.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <string>

#include "child_process.h"

namespace reliability {
namespace {

using std::chrono::milliseconds;

// The limit the game is held to, and a margin for a machine busy with other work.
constexpr milliseconds kWithinASecond{1000};
constexpr milliseconds kSlack{500};

// The preloaded library makes the open of the stage file wait a minute, as a stalled disk would;
// a sanitizer runtime must then be allowed to come second.
std::vector<std::string> SlowStageFile(const fs::path& note) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {"LD_PRELOAD=" CAGE_SLOW_OPEN_LIBRARY, "CAGE_SLOW_OPEN=/Stage1.txt",
          "CAGE_SLOW_OPEN_NOTE=" + note.string(),
          std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"};
}

bool WaitForFile(const fs::path& file, milliseconds limit) {
  const Clock::time_point end = Clock::now() + limit;
  while (!fs::exists(file)) {
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return true;
}

struct Case {
  const char* name;
  bool blockedInStageStart;  // else it runs the title screen's frames
  int first;                 // the signal sent
  int second;                // 0, or a second signal sent 20 ms later
  // How the process ends: 0 for status 0 after "exit,0", else killed by this signal.
  int killedBy;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class StopSignal : public testing::TestWithParam<Case> {};

TEST_P(StopSignal, EndsTheGameWithinASecond) {
  const Case& c = GetParam();
  const fs::path dir = FreshDir(c.name);
  // To stage 1 when its start is to block; else the title screen, which loads nothing more once
  // it shows.
  std::ofstream(dir / "keys.txt") << (c.blockedInStageStart ? "2 enter\n5 enter\n" : "");
  const fs::path note = dir / "blocked";
  std::vector<std::string> environment = {"SDL_AUDIODRIVER=dummy"};
  if (c.blockedInStageStart) {
    for (const std::string& entry : SlowStageFile(note)) environment.push_back(entry);
  }
  ChildProcess game({CAGE_SIM, "play", (dir / "keys.txt").string(), "--data", CAGE_DATA_DIR,
                     "--audio", "--close-at", "10000000"},
                    environment, dir);
  if (c.blockedInStageStart) {
    ASSERT_TRUE(WaitForFile(note, milliseconds(30000))) << game.Errors();
  } else {
    // Well into the title screen's frames, past the start-up's font and picture loading.
    std::this_thread::sleep_for(milliseconds(2500));
  }
  ASSERT_FALSE(game.WaitFor(milliseconds(0))) << "ended before the signal\n" << game.Errors();

  const Clock::time_point sent = Clock::now();
  game.Signal(c.first);
  if (c.second != 0) {
    std::this_thread::sleep_for(milliseconds(20));
    game.Signal(c.second);
  }
  const std::optional<int> status = game.WaitFor(kWithinASecond + kSlack);
  const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - sent);
  ASSERT_TRUE(status) << "still running " << took.count() << " ms after the signal";
  std::printf("%s: ended %lld ms after the signal\n", c.name, (long long)took.count());
  EXPECT_LT(took, kWithinASecond + kSlack);
  if (c.killedBy == 0) {
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << game.Errors();
    EXPECT_TRUE(game.Out().ends_with("exit,0\n")) << game.Out();
  } else {
    ASSERT_TRUE(WIFSIGNALED(*status)) << game.Errors();
    EXPECT_EQ(WTERMSIG(*status), c.killedBy);
  }
  if (c.second != 0) {
    // At once: well before the first signal's own time to end has run out.
    EXPECT_LT(took, milliseconds(300));
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    States, StopSignal,
    testing::Values(Case{"TermWhileRunningFrames", false, SIGTERM, 0, 0},
                    Case{"IntWhileRunningFrames", false, SIGINT, 0, 0},
                    Case{"TermWhileBlockedInAStageStart", true, SIGTERM, 0, SIGTERM},
                    Case{"IntWhileBlockedInAStageStart", true, SIGINT, 0, SIGINT},
                    Case{"SecondSignalWhileBlocked", true, SIGTERM, SIGINT, SIGINT}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// An X server that takes the connection and never answers: the real game blocks while it opens
// its window, inside the display library.
TEST(StopSignalOnAWindowThatNeverOpens, EndsTheGameWithinASecond) {
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int display = -1;
  for (int n = 40; n < 90 && display < 0; ++n) {
    address.sin_port = htons(6000 + n);
    if (bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) display = n;
  }
  ASSERT_GE(display, 0) << "no free X display port";
  ASSERT_EQ(listen(server, 4), 0);
  const fs::path dir = FreshDir("never-answers");
  ChildProcess game(
      {CAGE_GAME},
      {"DISPLAY=127.0.0.1:" + std::to_string(display), "-WAYLAND_DISPLAY", "-SDL_VIDEODRIVER"},
      dir);
  const int connection = accept(server, nullptr, nullptr);
  ASSERT_GE(connection, 0);
  std::this_thread::sleep_for(milliseconds(300));
  ASSERT_FALSE(game.WaitFor(milliseconds(0))) << game.Errors();

  const Clock::time_point sent = Clock::now();
  game.Signal(SIGTERM);
  const std::optional<int> status = game.WaitFor(kWithinASecond + kSlack);
  const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - sent);
  close(connection);
  close(server);
  ASSERT_TRUE(status) << "still running " << took.count() << " ms after the signal";
  std::printf("window that never opens: ended %lld ms after the signal\n", (long long)took.count());
  EXPECT_LT(took, kWithinASecond + kSlack);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace reliability
