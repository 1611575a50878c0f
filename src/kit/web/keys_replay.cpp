// The page's test hook: index.html?keys=FILE[&close-at=N] plays a keys script (the format of
// `cagerunner-sim play`) instead of the keyboard, through the same scripted-input layer and
// parser, and prints the same lines on the console: "N,SCENE" at every scene switch and
// "exit,CODE" at the end. With index.html?lines the page plays from its own input (keyboard,
// touch, pads) and prints the same lines, so a test can drive it as a player would.
#include "kit/web/keys_replay.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/forwarding_backend.h"
#include "kit/script/keys_script.h"
#include "kit/script/scripted_input.h"
#include "play/scene_lines.h"

// The page fetched the script before the game started (see page/main.js): its text, or null.
EM_JS(char*, cageweb_keys_script, (),
      { return Module.cageKeysScript == null ? 0 : allocateUTF8(Module.cageKeysScript); });
EM_JS(int, cageweb_keys_failed, (), { return Module.cageKeysFailed ? 1 : 0; });
EM_JS(int, cageweb_close_at, (), { return Module.cageCloseAt || 0; });
EM_JS(int, cageweb_scene_lines, (), { return Module.cageSceneLines ? 1 : 0; });
// The page shows why a keys script was refused.
EM_JS(void, cageweb_keys_refused, (const char* error),
      { Module.cageKeysError = UTF8ToString(error); });

namespace kit::web {
namespace {

// The game's exit(1) (a stage file that cannot be read) still ends the output properly.
bool exitPrinted = false;
void PrintExitOnProcessExit() {
  if (!exitPrinted) play::PrintExit(1, stdout);
}

// The page's own input, with the scene lines a replay prints.
class LiveSceneLines : public ForwardingBackend {
 public:
  using ForwardingBackend::ForwardingBackend;

  int PresentFrame() override {
    const int result = PresentInner();
    if (result == 0) ++presented_;
    return result;
  }
  int ReadKeyboard(char* keys256) override {
    play::PrintSceneSwitch(presented_ + 1, stdout);
    return Inner().ReadKeyboard(keys256);
  }

 private:
  int presented_ = 0;
};

}  // namespace

ReplayChoice WrapForReplay(std::unique_ptr<Backend> backend) {
  if (cageweb_keys_failed()) return {nullptr, true, false};
  std::unique_ptr<char, decltype(&std::free)> text(cageweb_keys_script(), &std::free);
  if (!text) {
    if (!cageweb_scene_lines()) return {std::move(backend), false, true};
    std::atexit(PrintExitOnProcessExit);
    return {std::make_unique<LiveSceneLines>(std::move(backend)), true, true};
  }
  std::string error;
  auto keys = script::ParseKeysScript(text.get(), error);
  if (!keys) {
    std::fprintf(stderr, "keys script: %s\n", error.c_str());
    cageweb_keys_refused(error.c_str());
    return {nullptr, true, false};
  }
  auto input = std::make_unique<ScriptedInput>(std::move(backend));
  input->AddKeys(*keys);
  // Without close-at the window closes after the last frame the script names, as in
  // `cagerunner-sim play`.
  const int closeAt = cageweb_close_at();
  input->CloseAfterFrame(closeAt > 0 ? closeAt : keys->LastFrame());
  input->OnReadKeyboard([](int frame) { play::PrintSceneSwitch(frame, stdout); });
  std::atexit(PrintExitOnProcessExit);
  return {std::move(input), true, true};
}

void FinishReplay(const ReplayChoice& choice, int code) {
  if (!choice.replaying) return;
  play::PrintExit(code, stdout);
  exitPrinted = true;
}

}  // namespace kit::web
