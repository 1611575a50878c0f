// `cagerunner-sim play`: the whole game, headless on the SDL backend, with scripted keys.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/script/keys_script.h"

namespace sim {

struct PlayOptions {
  std::filesystem::path keysFile;
  kit::script::KeysScript keys;
  std::optional<std::filesystem::path> dataDir;  // absolute
  std::map<int, std::filesystem::path> shots;    // frame → PNG written just after it is presented
  int closeAt = 0;                               // the window closes just after this frame
  // On stderr at every scene switch "stats,N,SCENE,RSS_KIB,PEAK_KIB,HANDLES,FILES", and the same
  // with SCENE "exit" at the end. For memory and handle tests of long play.
  bool stats = false;
  // Music through the audio driver SDL_AUDIODRIVER names (dummy, disk…) instead of none, so the
  // tunes are really loaded.
  bool audio = false;
  // A stage file Enter on the title plays, as `cagerunner STAGE_FILE` does.
  std::optional<std::filesystem::path> stageFile;
  // With stageFile: its runs start where the solver's route reaches this column.
  std::optional<int> fromColumn;
};

// The arguments after "play": KEYS_SCRIPT and, before or after it, --data DIR, --shot N=FILE.png
// (any number), --close-at N, --stats, --audio, --stage FILE, --from-column N (with --stage); "--"
// ends the options. Reads and parses the keys script. On a usage error returns nullopt with `error`
// set to one line.
std::optional<PlayOptions> ParsePlayArguments(const std::vector<std::string>& args,
                                              std::string& error);

// Runs GameMain; prints "N,SCENE" at every scene switch and "exit,CODE" at the end (also when
// the game ends the process with exit(1)). Returns GameMain's result, or 1 in its place when a
// screenshot asked for could not be written or was never reached.
int PlayGame(const PlayOptions& options);

}  // namespace sim
