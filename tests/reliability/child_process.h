// A program run as a child process with its own environment additions, its output kept in files,
// and its end awaited with a limit, for tests of how a process ends.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace reliability {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ChildProcess {
 public:
  // Starts `command` with `environment` ("NAME=VALUE", or "-NAME" to remove one) added to this
  // process's environment; stdout and stderr go to files in `dir`.
  ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
               const fs::path& dir)
      : out_(dir / "stdout.txt"), err_(dir / "stderr.txt") {
    pid_ = fork();
    if (pid_ != 0) return;
    for (const std::string& entry : environment) {
      if (entry.starts_with("-")) {
        unsetenv(entry.c_str() + 1);
      } else {
        putenv(const_cast<char*>(entry.c_str()));
      }
    }
    std::freopen("/dev/null", "r", stdin);
    std::freopen(out_.c_str(), "w", stdout);
    std::freopen(err_.c_str(), "w", stderr);
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ~ChildProcess() {
    if (!status_ && pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Signal(int signal) const { kill(pid_, signal); }
  // The raw wait status once the process has ended within `limit`; nothing if it has not (it is
  // then killed when this object goes).
  std::optional<int> WaitFor(std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (!status_) {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = raw;
        break;
      }
      if (Clock::now() >= end) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status_;
  }
  std::string Out() const { return ReadText(out_); }
  std::string Errors() const { return ReadText(err_); }

 private:
  fs::path out_, err_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// A fresh folder for one test's files.
inline fs::path FreshDir(const std::string& name) {
  static int counter = 0;
  const fs::path dir = fs::temp_directory_path() / ("cage-process-" + std::to_string(getpid()) +
                                                    "-" + name + "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace reliability
