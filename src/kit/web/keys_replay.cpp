// The page's test hook: index.html?keys=FILE[&close-at=N] plays a keys script (the format of
// `cagerunner-sim play`) instead of the keyboard, through the same scripted-input layer and
// parser, and prints the same lines on the console: "N,SCENE" at every scene switch and
// "exit,CODE" at the end. With index.html?lines the page plays from its own input (keyboard,
// touch, pads) and prints the same lines, so a test can drive it as a player would.
#include "kit/web/keys_replay.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/forwarding_backend.h"
#include "kit/script/keys_script.h"
#include "kit/script/scripted_input.h"
#include "kit/web/page_boundary.h"
#include "play/scene_lines.h"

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

ReplayChoice WrapForReplay(std::unique_ptr<Backend> backend, const PageAddress& address) {
  if (address.keysUnreadable) return {nullptr, true, false};
  if (!address.keysScript) {
    if (!address.sceneLines) return {std::move(backend), false, true};
    std::atexit(PrintExitOnProcessExit);
    return {std::make_unique<LiveSceneLines>(std::move(backend)), true, true};
  }
  std::string error;
  auto keys = script::ParseKeysScript(*address.keysScript, error);
  if (!keys) {
    std::fprintf(stderr, "keys script: %s\n", error.c_str());
    cageweb_refuse_keys(error.c_str());
    return {nullptr, true, false};
  }
  auto input = std::make_unique<ScriptedInput>(std::move(backend));
  input->AddKeys(*keys);
  // Without close-at the window closes after the last frame the script names, as in
  // `cagerunner-sim play`.
  const int closeAt = address.closeAt;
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
