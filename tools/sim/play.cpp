#include "sim/play.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "kit/data_path.h"
#include "kit/forwarding_backend.h"
#include "kit/sdl/sdl_backend.h"
#include "shell/shell.h"

namespace sim {
namespace {

std::optional<int> KeyCode(const std::string& name) {
  if (name == "enter") return kKeyEnter;
  if (name == "space") return kKeySpace;
  if (name == "up") return kKeyUp;
  if (name == "down") return kKeyDown;
  if (name.empty() || name.size() > 3 ||
      name.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  int code = std::stoi(name);
  return code < 256 ? std::optional<int>(code) : std::nullopt;
}

bool ParseFrames(const std::string& text, int& from, int& to) {
  auto number = [](const std::string& s, int& out) {
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) {
      return false;
    }
    out = std::stoi(s);
    return out >= 1;
  };
  auto dash = text.find('-');
  if (dash == std::string::npos) return number(text, from) && number(text, to);
  return number(text.substr(0, dash), from) && number(text.substr(dash + 1), to) && from <= to;
}

long ResidentKiB(const char* field) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kib = -1;
  size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, field, length) == 0) kib = std::atol(line + length);
  }
  std::fclose(status);
  return kib;
}

// The game's exit(1) (a stage file that cannot be opened) still ends the output properly.
bool exitPrinted = false;
void PrintExitOnProcessExit() {
  if (!exitPrinted) std::printf("exit,1\n");
  std::fflush(stdout);
}

// The SDL backend, headless, with keys from the script and the window closed on cue.
class PlayBackend : public kit::ForwardingBackend {
 public:
  PlayBackend(const PlayOptions& options, std::unique_ptr<kit::sdl::SdlBackend> sdl)
      : ForwardingBackend(std::move(sdl)), options_(options) {}

  int PresentFrame() override {
    if (Closed()) return -1;
    // Frames are copied only for the screenshots asked for.
    auto shot = options_.shots.find(presented_ + 1);
    Sdl().KeepLastFrame(shot != options_.shots.end());
    int result = Inner().PresentFrame();
    ++presented_;
    if (shot != options_.shots.end()) Sdl().SaveLastFrame(shot->second);
    return result;
  }
  int PumpMessages() override { return Closed() ? -1 : Inner().PumpMessages(); }
  int ReadKeyboard(char* keys256) override {
    // The outer loop reads the keyboard just before UpdateScene, which switches scenes exactly
    // when a change is pending.
    if (nextScene != SceneNone) {
      std::printf("%d,%s\n", presented_ + 1, SceneName(nextScene));
      if (options_.stats) {
        std::fprintf(stderr, "stats,%d,%s,%ld,%d,%d\n", presented_ + 1, SceneName(nextScene),
                     ResidentKiB("VmRSS:"), LiveHandleCount(), OpenFileCount());
      }
    }
    for (int code = 0; code < 256; ++code) keys256[code] = Down(code) ? 1 : 0;
    return 0;
  }
  int IsKeyDown(int code) override { return Down(code) ? 1 : 0; }

 private:
  bool Closed() const { return options_.closeAt && presented_ >= *options_.closeAt; }
  kit::sdl::SdlBackend& Sdl() { return static_cast<kit::sdl::SdlBackend&>(Inner()); }
  bool Down(int code) const { return options_.keys.Down(presented_ + 1, code); }

  const PlayOptions& options_;
  int presented_ = 0;
};

}  // namespace

bool KeysScript::Down(int frame, int code) const {
  return std::any_of(holds.begin(), holds.end(), [&](const Hold& h) {
    return h.code == code && frame >= h.from && frame <= h.to;
  });
}

int KeysScript::LastFrame() const {
  int last = 0;
  for (const Hold& h : holds) last = std::max(last, h.to);
  return last;
}

std::optional<KeysScript> ParseKeysScript(std::istream& in, std::string& error) {
  KeysScript script;
  std::string line;
  for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string frames, keys, extra;
    if (!(words >> frames)) continue;
    int from = 0, to = 0;
    bool ok =
        static_cast<bool>(words >> keys) && !(words >> extra) && ParseFrames(frames, from, to);
    std::istringstream keyList(keys);
    std::string name;
    while (ok && std::getline(keyList, name, ',')) {
      auto code = KeyCode(name);
      ok = code.has_value();
      if (ok) script.holds.push_back({from, to, *code});
    }
    if (!ok) {
      error = "line " + std::to_string(lineNumber) + ": expected \"A[-B] KEY[,KEY...]\"";
      return std::nullopt;
    }
  }
  return script;
}

int PlayGame(const PlayOptions& options) {
  if (options.dataDir) kit::SetDataDirectory(*options.dataDir);
  std::atexit(PrintExitOnProcessExit);
  auto sdl = std::make_unique<kit::sdl::SdlBackend>(
      kit::sdl::SdlOptions{.headless = true, .audio = options.audio});
  kit::SetBackend(std::make_unique<PlayBackend>(options, std::move(sdl)));
  int code = GameMain();
  kit::SetBackend(nullptr);
  if (options.stats) std::fprintf(stderr, "stats,peak,%ld\n", ResidentKiB("VmHWM:"));
  std::printf("exit,%d\n", code);
  exitPrinted = true;
  return code;
}

}  // namespace sim
