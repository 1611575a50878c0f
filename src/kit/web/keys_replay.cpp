// The page's test hook: index.html?keys=FILE[&close-at=N] plays a keys script (the format of
// `cagerunner-sim play`) instead of the keyboard, and prints the same lines on the console:
// "N,SCENE" at every scene switch and "exit,CODE" at the end.
#include "kit/web/keys_replay.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kit/forwarding_backend.h"
#include "shell/shell.h"

// The page fetched the script before the game started (see web_page.js): its text, or null.
EM_JS(char*, cageweb_keys_script, (),
      { return Module.cageKeysScript == null ? 0 : allocateUTF8(Module.cageKeysScript); });
EM_JS(int, cageweb_keys_failed, (), { return Module.cageKeysFailed ? 1 : 0; });
EM_JS(int, cageweb_close_at, (), { return Module.cageCloseAt || 0; });

namespace kit::web {
namespace {

struct Hold {
  int from;
  int to;
  int code;
};

std::optional<int> KeyCode(const std::string& name) {
  if (name == "enter") return kKeyEnter;
  if (name == "space") return kKeySpace;
  if (name == "up") return kKeyUp;
  if (name == "down") return kKeyDown;
  if (name.empty() || name.size() > 3 ||
      name.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int code = std::stoi(name);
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
  const auto dash = text.find('-');
  if (dash == std::string::npos) return number(text, from) && number(text, to);
  return number(text.substr(0, dash), from) && number(text.substr(dash + 1), to) && from <= to;
}

// Lines "A[-B] KEY[,KEY...]"; '#' starts a comment.
std::optional<std::vector<Hold>> ParseKeys(const std::string& text) {
  std::vector<Hold> holds;
  std::istringstream in(text);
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
      const auto code = KeyCode(name);
      ok = code.has_value();
      if (ok) holds.push_back({from, to, *code});
    }
    if (!ok) {
      std::fprintf(stderr, "keys script line %d: expected \"A[-B] KEY[,KEY...]\"\n", lineNumber);
      return std::nullopt;
    }
  }
  return holds;
}

// The game's exit(1) (a stage file that cannot be read) still ends the output properly.
bool exitPrinted = false;
void PrintExitOnProcessExit() {
  if (!exitPrinted) std::printf("exit,1\n");
  std::fflush(stdout);
}

class KeysReplay : public ForwardingBackend {
 public:
  KeysReplay(std::unique_ptr<Backend> inner, std::vector<Hold> holds, int closeAt)
      : ForwardingBackend(std::move(inner)), holds_(std::move(holds)), closeAt_(closeAt) {}

  int PresentFrame() override {
    if (Closed()) return -1;
    const int result = Inner().PresentFrame();
    ++presented_;
    return result;
  }
  int PumpMessages() override { return Closed() ? -1 : Inner().PumpMessages(); }
  int ReadKeyboard(char* keys256) override {
    // The outer loop reads the keyboard just before UpdateScene, which switches scenes exactly
    // when a change is pending.
    if (nextScene != SceneNone) std::printf("%d,%s\n", presented_ + 1, SceneName(nextScene));
    for (int code = 0; code < 256; ++code) keys256[code] = Down(code) ? 1 : 0;
    return 0;
  }
  int IsKeyDown(int code) override { return Down(code) ? 1 : 0; }

 private:
  bool Closed() const { return closeAt_ > 0 && presented_ >= closeAt_; }
  bool Down(int code) const {
    const int frame = presented_ + 1;
    return std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) {
      return h.code == code && frame >= h.from && frame <= h.to;
    });
  }

  std::vector<Hold> holds_;
  int closeAt_;
  int presented_ = 0;
};

}  // namespace

ReplayChoice WrapForReplay(std::unique_ptr<Backend> backend) {
  if (cageweb_keys_failed()) return {nullptr, true, false};
  std::unique_ptr<char, decltype(&std::free)> script(cageweb_keys_script(), &std::free);
  if (!script) return {std::move(backend), false, true};
  auto holds = ParseKeys(script.get());
  if (!holds) return {nullptr, true, false};
  std::atexit(PrintExitOnProcessExit);
  return {std::make_unique<KeysReplay>(std::move(backend), std::move(*holds), cageweb_close_at()),
          true, true};
}

void FinishReplay(const ReplayChoice& choice, int code) {
  if (!choice.replaying) return;
  std::printf("exit,%d\n", code);
  std::fflush(stdout);
  exitPrinted = true;
}

}  // namespace kit::web
