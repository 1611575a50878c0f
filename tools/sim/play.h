// `cagerunner-sim play`: the whole game, headless on the SDL backend, with scripted keys.
#pragma once

#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// Keys held per frame: lines "A[-B] KEY[,KEY…]", KEY one of enter space up down or a code 0–255.
struct KeysScript {
  struct Hold {
    int from;
    int to;
    int code;
  };
  std::vector<Hold> holds;
  bool Down(int frame, int code) const;
  int LastFrame() const;
};

std::optional<KeysScript> ParseKeysScript(std::istream& in, std::string& error);

struct PlayOptions {
  KeysScript keys;
  std::optional<std::filesystem::path> dataDir;
  std::map<int, std::filesystem::path> shots;  // frame → PNG written just after it is presented
  std::optional<int> closeAt;                  // the window closes just after this frame
  // On stderr at every scene switch: "stats,N,SCENE,RSS_KIB,HANDLES,FILES"; at the end
  // "stats,peak,RSS_KIB". For memory and handle tests of long play.
  bool stats = false;
  // Music through the audio driver SDL_AUDIODRIVER names (dummy, disk…) instead of none, so the
  // tunes are really loaded.
  bool audio = false;
};

// Runs GameMain; prints "N,SCENE" at every scene switch and "exit,CODE" at the end (also when
// the game ends the process with exit(1)). Returns GameMain's result.
int PlayGame(const PlayOptions& options);

}  // namespace sim
