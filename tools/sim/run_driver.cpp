#include "sim/run_driver.h"

#include <memory>

#include "course/course.h"
#include "run/run.h"
#include "shell/shell.h"

namespace sim {

kit::ScriptedBackend& InstallQuietScriptedKit() {
  auto backend = std::make_unique<kit::ScriptedBackend>();
  backend->SetRecording(false);
  kit::ScriptedBackend& ref = *backend;
  kit::SetBackend(std::move(backend));
  return ref;
}

bool LoadCourse(const std::filesystem::path& stageFile, std::string& error) {
  auto* kit = kit::CurrentBackendAs<kit::ScriptedBackend>();
  int file = kit->OpenPath(stageFile);
  if (file == 0) {
    error = "cannot open " + stageFile.string();
    return false;
  }
  ReadCourseFile(file);
  CloseReadFile(file);
  return true;
}

RunResult PlayRun(const InputScript& input, const std::function<void(int frame)>& onFrame) {
  auto* kit = kit::CurrentBackendAs<kit::ScriptedBackend>();
  const int start = kit->FramesPresented();
  kit->SetKeySource([&input, start](int frame, int code) {
    return code == kKeySpace && input.SpaceHeld(frame - start);
  });
  kit->OnPresent([&onFrame, start](int frame) {
    if (onFrame) onFrame(frame - start);
  });
  nextScene = SceneNone;
  RunStage();
  kit->OnPresent({});
  kit->SetKeySource({});

  RunResult result{RunOutcome::Closed, kit->FramesPresented() - start};
  if (nextScene == SceneStageClear) result.outcome = RunOutcome::Clear;
  if (nextScene == SceneGameOver) result.outcome = RunOutcome::GameOver;
  nextScene = SceneNone;
  return result;
}

}  // namespace sim
