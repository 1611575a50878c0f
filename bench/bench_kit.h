// What the benchmarks share: the data they play from, and the SDL backend headless under scripted
// input, whose hooks drive the game's own loops.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>

#include "kit/script/scripted_input.h"
#include "kit/sdl/sdl_backend.h"

namespace bench {

// The data folder: $CAGE_BENCH_DATA, else the shipped data/.
std::filesystem::path DataDir();
std::filesystem::path StageFile(int stage);

// Installs the quiet scripted kit with stage `stage` read into the course; false (and the
// benchmark skipped with the reason) when the stage file cannot be read.
bool LoadStage(benchmark::State& state, int stage);

// Makes the SDL backend headless current (its data folder DataDir()), under scripted input with
// no keys: a benchmark adds keys and closes the window (CloseNow) to make the game's loops return.
// `drawEveryFrame` hides that the backend can keep its last picture, so that a frame equal to the
// last is drawn again as the kit did before (kit/unchanged_frames.h), for comparison.
kit::ScriptedInput& InstallHeadlessKit(bool audio = false, bool drawEveryFrame = false);

}  // namespace bench
