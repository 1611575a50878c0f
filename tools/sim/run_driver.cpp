/*
 * Runs single stages of the game on a quiet scripted kit and reports how they ended.
 * InstallQuietScriptedKit must come first, because LoadCourse and PlayRun reach the kit through
 * the two pointers it sets; the course must be loaded before PlayRun.
 */
#include "sim/run_driver.h"

#include <algorithm>
#include <memory>

#include "course/course.h"
#include "kit/scripted/scripted_backend.h"
#include "run/run.h"
#include "shell/shell.h"
#include "sim/text_file.h"

namespace sim {

namespace {
kit::ScriptedInput* installedInput = nullptr;
kit::ScriptedBackend* installedBackend = nullptr;
}  // namespace

kit::ScriptedInput& InstallQuietScriptedKit() {
  auto backend = std::make_unique<kit::ScriptedBackend>();
  backend->SetRecording(false);
  installedBackend = backend.get();
  auto input = std::make_unique<kit::ScriptedInput>(std::move(backend));
  installedInput = input.get();
  kit::SetBackend(std::move(input));
  return *installedInput;
}

bool LoadCourse(const std::filesystem::path& stageFile, std::string& error) {
  if (!IsRegularFile(stageFile, error)) return false;
  int file = installedBackend->OpenPath(stageFile);
  if (file == 0) {
    error = "cannot open " + stageFile.string();
    return false;
  }
  ReadCourseFile(file);
  CloseReadFile(file);
  return true;
}

RunResult PlayRun(const InputScript& input, const std::function<void(int frame)>& onFrame) {
  kit::ScriptedInput& kit = *installedInput;
  // A given stage started at a moment of its run goes on numbering its run frames from there.
  const int start =
      kit.FramesPresented() - (playingGivenStage ? std::max(0, givenStageMoment.frame) : 0);
  kit.SetKeySource([&input, start](int frame, int code) {
    return code == kKeySpace && input.SpaceHeld(frame - start);
  });
  kit.AfterPresent([&onFrame, start](int frame) {
    if (onFrame) onFrame(frame - start);
  });
  // Cleared so that a scene left from earlier cannot pass for this run's outcome.
  nextScene = SceneNone;
  RunStage();
  // Both hooks refer to this call's parameters, so they must be gone before it returns.
  kit.AfterPresent({});
  kit.SetKeySource({});

  RunResult result{RunOutcome::Closed, kit.FramesPresented() - start};
  if (nextScene == SceneStageClear) result.outcome = RunOutcome::Clear;
  if (nextScene == SceneGameOver) result.outcome = RunOutcome::GameOver;
  nextScene = SceneNone;
  return result;
}

}  // namespace sim
