// Drives the game's own run code on the scripted kit, for trace, solve and check.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "kit/script/scripted_input.h"
#include "sim/input_script.h"

namespace sim {

// Installs the scripted backend recording nothing (the tools need the logic, not the calls), with
// scripted input over it.
kit::ScriptedInput& InstallQuietScriptedKit();

// Reads the stage file into the course grid with the game's own reader, exactly as a stage start
// does. False (with `error` set) when it is not a regular file or cannot be opened.
bool LoadCourse(const std::filesystem::path& stageFile, std::string& error);

enum class RunOutcome { Clear, GameOver, Closed };

struct RunResult {
  RunOutcome outcome;
  int framesPresented;  // the last run frame presented
};

// Plays one whole RunStage on the course already loaded, holding Space in the script's frames.
// `onFrame` is called after each presented run frame. A given stage started at a moment of its
// run (sim/from_column.h) numbers its frames, and reads the script, from that moment on.
RunResult PlayRun(const InputScript& input, const std::function<void(int frame)>& onFrame = {});

}  // namespace sim
