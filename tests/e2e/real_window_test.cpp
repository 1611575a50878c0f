// The real cagerunner in a real X window (Xvfb): it opens, carries the WM_CLASS its menu entry
// names, shows the title, reacts to Enter typed with xdotool, paces at no more than 60 frames a
// second, and exits 0 when the window manager's close button asks it to.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "harness.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

bool HasCommand(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// An Xvfb server on a free display, stopped when this goes out of scope.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display's number and a newline once it accepts connections.
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + 15s;
    while (pid_ > 0 && number.find('\n') == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      pollfd ready{fds[0], POLLIN, 0};
      if (poll(&ready, 1, 500) <= 0) continue;  // nothing yet, or a signal
      char buffer[16];
      ssize_t got = read(fds[0], buffer, sizeof buffer);
      if (got <= 0) break;  // Xvfb ended without a display
      number.append(buffer, static_cast<size_t>(got));
    }
    if (number.find('\n') != std::string::npos && std::isdigit(number.front())) {
      name_ = number.substr(0, number.find('\n'));
      name_.insert(name_.begin(), ':');  // not ":" + …, which trips GCC 12's -Wrestrict at -O3
    }
    close(fds[0]);
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// A program started on the display, its stderr kept in a file; `argument` is passed when given.
pid_t Start(const std::string& display, const std::string& program, const fs::path& errors,
            const std::string& argument = "") {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("CAGERUNNER_FRAME_STATS", "1", 1);
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Under AddressSanitizer: SDL's use of D-Bus for a real window leaves memory whose allocation
    // stacks cannot be read (the system library keeps no frame pointers), so no suppression can
    // name it. The game's own leaks are checked by every headless test.
    if (const char* asan = std::getenv("ASAN_OPTIONS")) {
      setenv("ASAN_OPTIONS", (std::string(asan) + ":detect_leaks=0").c_str(), 1);
    }
    FILE* err = std::freopen(errors.c_str(), "w", stderr);
    (void)err;
    execl(program.c_str(), program.c_str(), argument.empty() ? nullptr : argument.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Waits up to `limit` for the process to end; its exit status, or -1 (then it is killed).
int WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(50ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// The value of `key=` in the [Desktop Entry] of a desktop file, or "" when it has none.
std::string DesktopEntryValue(const fs::path& desktopFile, const std::string& key) {
  std::ifstream file(desktopFile);
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "";
}

Surface Screenshot(const std::string& display, const std::string& window, const fs::path& png) {
  RunCommand({"env", "DISPLAY=" + display, "import", "-window", window, png.string()});
  return LoadPicture(png);
}

// The id of the game's window once it shows (waiting up to 20 s), or "".
std::string WindowOf(const std::string& display, pid_t game) {
  ProcessResult found =
      RunCommand({"env", "DISPLAY=" + display, "timeout", "20", "xdotool", "search", "--sync",
                  "--onlyvisible", "--pid", std::to_string(game)});
  return found.lines.empty() ? "" : found.lines.front();
}

// Enter typed into the window, as a player would: the pointer over it, the focus on it.
void PressEnter(const std::string& display, const std::string& window) {
  RunCommand({"env", "DISPLAY=" + display, "xdotool", "mousemove", "--window", window, "320", "240",
              "windowfocus", "--sync", window, "key", "Return"});
}

TEST(RealWindow, OpensShowsTheTitleReactsToEnterPacesAndClosesLikeAPlayerWould) {
  for (const char* tool : {"Xvfb", "xdotool", "import", "xprop"}) {
    if (!HasCommand(tool)) GTEST_SKIP() << "no " << tool << ": cannot try the real window here";
  }
  VirtualDisplay display;
  if (display.Name().empty()) GTEST_SKIP() << "no X server could be started";
  fs::path dir = ScratchDir("real-window");

  const auto started = std::chrono::steady_clock::now();
  pid_t game = Start(display.Name(), CAGE_GAME, dir / "stderr.txt");
  const std::string window = WindowOf(display.Name(), game);
  ASSERT_FALSE(window.empty()) << "no window appeared";

  // Docks match a window to its menu entry by WM_CLASS: the entry's StartupWMClass, which is also
  // the entry's own id.
  const fs::path desktopFile = CAGE_DESKTOP_FILE;
  const std::string wmClass = DesktopEntryValue(desktopFile, "StartupWMClass");
  EXPECT_EQ(wmClass, desktopFile.stem().string());
  ProcessResult classes = RunCommand(
      {"env", "DISPLAY=" + display.Name(), "xprop", "-id", window, "-notype", "WM_CLASS"});
  ASSERT_EQ(classes.lines.size(), 1u) << classes.errors;
  EXPECT_EQ(classes.lines.front(), "WM_CLASS = \"" + wmClass + "\", \"" + wmClass + "\"");
  std::this_thread::sleep_for(1s);

  Surface title = Screenshot(display.Name(), window, dir / "title.png");
  ASSERT_TRUE(title);
  ASSERT_EQ(title->w, 640);
  ASSERT_EQ(title->h, 480);
  EXPECT_GE(CountNear(title.get(), {280, 400, 100, 16}, {0, 0, 255}, 0), 40) << "PUSH ENTER";

  PressEnter(display.Name(), window);
  std::this_thread::sleep_for(700ms);
  Surface select = Screenshot(display.Name(), window, dir / "select.png");
  ASSERT_TRUE(select);
  EXPECT_GE(CountNear(select.get(), {130, 350, 20, 36}, {0, 0, 255}, 40), 10)
      << "the stage select with ステージ1 highlighted";

  // Let it run a while, then close it as a window manager's close button does.
  std::this_thread::sleep_until(started + 4s);
  RunCommand({"env", "DISPLAY=" + display.Name(), CAGE_X11_CLOSE, window});
  EXPECT_EQ(WaitForExit(game, 10s), 0);

  std::ifstream errors(dir / "stderr.txt");
  std::string line, stats;
  while (std::getline(errors, line)) {
    if (line.find("frames shown in") != std::string::npos) stats = line;
  }
  long frames = 0;
  double seconds = 0, perSecond = 0;
  ASSERT_EQ(std::sscanf(stats.c_str(), "kit: %ld frames shown in %lf s (%lf per second)", &frames,
                        &seconds, &perSecond),
            3)
      << "no frame report on stderr: " << stats;
  EXPECT_GT(frames, 30);
  EXPECT_LE(perSecond, 61.0) << frames << " frames in " << seconds << " s";
}

// `cagerunner STAGE_FILE`: the title as always, then Enter plays that stage. An empty stage is
// lost within a second, where the four stages would show the stage select.
TEST(RealWindow, PlaysAGivenStageFileFromTheTitle) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (!HasCommand(tool)) GTEST_SKIP() << "no " << tool << ": cannot try the real window here";
  }
  VirtualDisplay display;
  if (display.Name().empty()) GTEST_SKIP() << "no X server could be started";
  fs::path dir = ScratchDir("real-window-stage");
  std::ofstream(dir / "empty stage.txt", std::ios::binary) << std::string(9000, '0');

  pid_t game =
      Start(display.Name(), CAGE_GAME, dir / "stderr.txt", (dir / "empty stage.txt").string());
  const std::string window = WindowOf(display.Name(), game);
  ASSERT_FALSE(window.empty()) << "no window appeared";
  std::this_thread::sleep_for(1s);
  Surface title = Screenshot(display.Name(), window, dir / "title.png");
  ASSERT_TRUE(title);
  EXPECT_GE(CountNear(title.get(), {280, 400, 100, 16}, {0, 0, 255}, 0), 40) << "PUSH ENTER";

  PressEnter(display.Name(), window);
  std::this_thread::sleep_for(1500ms);
  Surface over = Screenshot(display.Name(), window, dir / "game-over.png");
  ASSERT_TRUE(over);
  EXPECT_GE(CountNear(over.get(), {100, 50, 300, 60}, {255, 255, 255}, 40), 200)
      << "the white GAME OVER heading";
  EXPECT_EQ(CountNear(over.get(), {130, 350, 20, 36}, {0, 0, 255}, 40), 0) << "no stage select";

  RunCommand({"env", "DISPLAY=" + display.Name(), CAGE_X11_CLOSE, window});
  EXPECT_EQ(WaitForExit(game, 10s), 0);
}

}  // namespace
}  // namespace e2e
