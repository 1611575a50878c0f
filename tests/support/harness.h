// What the tests that run the programs share: cagerunner-sim as a player's stand-in, keys
// scripts built press by press, scratch folders, and the screenshots read back.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

struct ProcessResult {
  std::vector<std::string> lines;  // stdout, one entry per line
  std::string errors;              // stderr
  int status = -1;                 // exit status, or -1 when killed by a signal
};

// Runs a command (arguments are quoted here) and collects its output.
ProcessResult RunCommand(const std::vector<std::string>& command);

// A keys script for `cagerunner-sim play`, built press by press.
class Keys {
 public:
  Keys& Press(int frame, const std::string& key) {
    text_ += std::to_string(frame) + " " + key + "\n";
    return *this;
  }
  Keys& Hold(const std::set<int>& frames, const std::string& key, int offset) {
    for (int f : frames) Press(f + offset, key);
    return *this;
  }
  // From the title to stage `stage`: Enter on the title at `titleEnter` (the stage select is
  // entered in the frame after), Down every second frame from two frames later, stage - 1 times,
  // then Enter. Returns the frame of that last Enter: the stage's scene starts in the next frame,
  // and run frame r is presented as frame enter + r.
  int ToStage(int stage, int titleEnter = 2) {
    Press(titleEnter, "enter");
    int frame = titleEnter + 2;
    for (int i = 1; i < stage; ++i, frame += 2) Press(frame, "down");
    Press(frame + 1, "enter");
    return frame + 1;
  }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

// Run frames of a stage that is cleared: 2832 scrolling and 167 closing.
constexpr int kRunFramesOfAClear = 2999;

// The line `play` prints when the scene switches in that frame.
std::string SceneLine(int frame, const std::string& scene);

// Run frames of stage `stage` played without a jump, which must end in game over.
int FramesUntilLost(int stage);

// `cagerunner-sim play` with this keys script and these further arguments.
ProcessResult Play(const std::string& keysScript, const std::vector<std::string>& args = {});

// The run frames in which `cagerunner-sim solve` holds Space for this stage file.
std::set<int> SolvedSpaceFrames(const fs::path& stageFile);
// The last line of `cagerunner-sim trace` without input: "end,clear,N" or "end,gameover,N".
std::string TraceEndWithoutInput(const fs::path& stageFile);

// One "stats,N,WHAT,RSS_KIB,PEAK_KIB,HANDLES,FILES" line of `cagerunner-sim play --stats`: WHAT
// is the scene switched to in frame N, or "exit" for the line at the end.
struct Stats {
  int frame = 0;
  std::string what;
  long residentKib = 0;
  long peakKib = 0;
  int handles = 0;
  int files = 0;
};
// The stats lines of play's stderr, in order.
std::vector<Stats> StatsLines(const std::string& errors);

fs::path DataDir();
fs::path StageFile(int stage);
// A fresh, empty folder for this test's files, named after this process (ctest runs tests in
// parallel) and removed when the process ends.
fs::path ScratchDir(const std::string& name);
// `bytes` written as file `name` in a fresh scratch folder named `folder`; its path.
fs::path WriteScratchFile(const std::string& folder, const std::string& name,
                          const std::string& bytes);

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A picture as 32-bit ARGB, or null.
Surface LoadPicture(const fs::path& file);

struct Rgb {
  int r, g, b;
};
Rgb PixelAt(const SDL_Surface* s, int x, int y);
bool Near(Rgb a, Rgb b, int tolerance);
// How many pixels of the rectangle are within `tolerance` of `colour`.
int CountNear(const SDL_Surface* s, SDL_Rect area, Rgb colour, int tolerance);

}  // namespace e2e
