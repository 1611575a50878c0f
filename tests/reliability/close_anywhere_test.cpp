// Closing the window after any frame of a game that goes through every scene (title, stage
// select, a run lost, the game-over menu, a retry lost again, a run cleared with its closing
// phase, the stage-clear screen) ends the game with status 0 and leaves nothing for the sanitizers
// or the leak checker to report. The game is played again from its start for each frame after
// which the window closes, in this process: after every frame on the scripted kit, and after the
// frames on either side of every scene switch and every change of a run's phase on the SDL kit
// headless, whose start and shutdown are slower. What a shutdown leaks is unreachable once the
// backend is gone, so the leak checker finds it when the test ends.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "harness.h"
#include "kit/data_path.h"
#include "kit/script/scripted_input.h"
#include "kit/scripted/scripted_backend.h"
#include "kit/sdl/sdl_backend.h"
#include "run/run.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;

// One visit of a scene and the keys pressed in it, by the visit's outer frame (1 = the frame in
// which the scene is entered).
struct Visit {
  SceneId scene;
  std::map<int, int> presses;
};

// Stage 1 is flat ground, cleared without a jump; stage 2 has a pit the runner falls into.
const std::vector<Visit> kTour = {
    {SceneTitle, {{2, kKeyEnter}}},
    {SceneStageSelect, {{2, kKeyDown}, {4, kKeyEnter}}},
    {SceneStage2, {}},
    {SceneGameOver, {{3, kKeyEnter}}},  // retry, and fall again
    {SceneGameOver, {{2, kKeyDown}, {4, kKeyEnter}}},
    {SceneStageSelect, {{2, kKeyEnter}}},
    {SceneStage1, {}},
    {SceneStageClear, {{3, kKeyEnter}}},
    {SceneTitle, {}},
};
constexpr int kFramesOnTheLastVisit = 5;

// Where the game stood when a frame was presented.
struct Landmark {
  int visit;
  RunPhase phase;
  bool operator==(const Landmark&) const = default;
};

// A copy of the shipped data (pictures, music, fonts) with the tour's two courses.
fs::path TourData() {
  const fs::path dir = e2e::ScratchDir("close-anywhere") / "data";
  fs::copy(CAGE_DATA_DIR, dir, fs::copy_options::recursive);
  fs::create_directories(dir / "ステージ");
  std::ofstream(dir / "ステージ" / "Stage1.txt", std::ios::binary)
      << cage_test::CourseBuilder().Floor(2).Bytes();
  std::ofstream(dir / "ステージ" / "Stage2.txt", std::ios::binary)
      << cage_test::CourseBuilder().Floor(2).Pit(12, 19).Bytes();
  return dir;
}

// The tour's keys and no jumps, over the kit under test; the window closes after the frame
// `closeAfter` chooses, and where the game stood at each frame presented is kept.
class Tour {
 public:
  Tour(kit::ScriptedInput& input, std::function<void()> closeWindow,
       std::function<bool(int frame)> closeAfter)
      : closeWindow_(std::move(closeWindow)), closeAfter_(std::move(closeAfter)) {
    input.OnReadKeyboard([this](int) { NextOuterFrame(); });
    input.SetKeySource([this](int, int code) { return code == pressed_; });
    input.AfterPresent([this](int frame) {
      landmarks_.push_back({visit_, runPhase});
      if (closeAfter_(frame)) closeWindow_();
    });
  }

  bool OffTour() const { return offTour_; }
  int Visits() const { return visit_ + 1; }
  // Where the game stood at each frame presented, from frame 1.
  const std::vector<Landmark>& Landmarks() const { return landmarks_; }

 private:
  // The outer loop reads the keyboard once per frame, just before UpdateScene carries out a
  // pending switch.
  void NextOuterFrame() {
    if (nextScene != SceneNone) {
      ++visit_;
      visitFrame_ = 0;
    }
    ++visitFrame_;
    pressed_ = -1;
    const SceneId entered = nextScene != SceneNone ? nextScene : currentScene;
    if (visit_ >= static_cast<int>(kTour.size()) || kTour[visit_].scene != entered) {
      offTour_ = true;
    }
    if (offTour_) {
      closeWindow_();
      return;
    }
    const auto& presses = kTour[visit_].presses;
    if (auto press = presses.find(visitFrame_); press != presses.end()) pressed_ = press->second;
    if (visit_ + 1 == static_cast<int>(kTour.size()) && visitFrame_ == kFramesOnTheLastVisit) {
      closeWindow_();
    }
  }

  std::function<void()> closeWindow_;
  std::function<bool(int)> closeAfter_;
  int visit_ = 0;
  int visitFrame_ = 0;
  int pressed_ = -1;  // the key down in this outer frame, if any
  bool offTour_ = false;
  std::vector<Landmark> landmarks_;
};

enum class Kit { Scripted, Sdl };

// The tour over a fresh backend of that kind, made current.
std::unique_ptr<Tour> InstallTour(Kit kind, std::function<bool(int)> closeAfter) {
  std::unique_ptr<kit::Backend> backend;
  if (kind == Kit::Scripted) {
    auto scripted = std::make_unique<kit::ScriptedBackend>();
    scripted->SetRecording(false);
    backend = std::move(scripted);
  } else {
    backend = std::make_unique<kit::sdl::SdlBackend>(
        kit::sdl::SdlOptions{.headless = true, .audio = false});
  }
  auto owned = std::make_unique<kit::ScriptedInput>(std::move(backend));
  kit::ScriptedInput& input = *owned;
  std::function<void()> closeWindow = [&input] { input.CloseNow(); };
  if (kind == Kit::Sdl) {
    // The window closes the way the kit learns of it from the system: a quit event.
    closeWindow = [] {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    };
  }
  auto tour = std::make_unique<Tour>(input, std::move(closeWindow), std::move(closeAfter));
  kit::SetBackend(std::move(owned));
  return tour;
}

struct TourResult {
  int code = -1;
  bool offTour = false;
  int visits = 0;
  std::vector<Landmark> landmarks;
};

// Plays the tour in this process from the game's start, to the end of GameMain and the kit's
// shutdown.
TourResult PlayTour(Kit kind, std::function<bool(int)> closeAfter) {
  cage_test::ResetGameGlobals();
  std::unique_ptr<Tour> tour = InstallTour(kind, std::move(closeAfter));
  TourResult result;
  result.code = GameMain();
  result.offTour = tour->OffTour();
  result.visits = tour->Visits();
  result.landmarks = tour->Landmarks();
  kit::SetBackend(nullptr);
  return result;
}

// The landmarks of the whole tour, played on the scripted kit without closing.
std::vector<Landmark> LandmarksOfTheTour() {
  TourResult result = PlayTour(Kit::Scripted, [](int) { return false; });
  return result.offTour ? std::vector<Landmark>{} : result.landmarks;
}

class CloseAnywhere : public testing::Test {
 protected:
  void SetUp() override {
    data_ = TourData();
    kit::SetDataDirectory(data_);
  }
  void TearDown() override { fs::remove_all(data_); }

  // Closes the window after each of `frames` in turn and expects the game to end there with 0.
  static void ExpectCleanAfter(Kit kind, const std::set<int>& frames,
                               const std::vector<Landmark>& tour) {
    std::ostringstream failures;
    for (int closeAfter : frames) {
      TourResult result = PlayTour(kind, [closeAfter](int frame) { return frame == closeAfter; });
      const bool asTheTour =
          static_cast<int>(result.landmarks.size()) == closeAfter &&
          std::equal(result.landmarks.begin(), result.landmarks.end(), tour.begin());
      if (result.code != 0 || !asTheTour) failures << " " << closeAfter << ":" << result.code;
    }
    EXPECT_EQ(failures.str(), "") << "frame:code where the game did not end there with 0";
  }

  fs::path data_;
};

TEST_F(CloseAnywhere, AfterEveryFrameOnTheScriptedKit) {
  const std::vector<Landmark> tour = LandmarksOfTheTour();
  // The tour has a run lost twice and a run cleared with its closing phase.
  ASSERT_GT(tour.size(), 3000u);
  std::set<int> every;
  for (int frame = 1; frame <= static_cast<int>(tour.size()); ++frame) every.insert(frame);
  ExpectCleanAfter(Kit::Scripted, every, tour);
}

TEST_F(CloseAnywhere, AroundEverySwitchOnTheSdlKit) {
  const std::vector<Landmark> tour = LandmarksOfTheTour();
  ASSERT_GT(tour.size(), 3000u);
  // The last three frames before and the first three after every change of scene or of a run's
  // phase, and the middle of every run.
  const int frames = static_cast<int>(tour.size());
  std::set<int> chosen;
  for (int i = 1; i < frames; ++i) {
    if (tour[i] == tour[i - 1]) continue;  // frame i + 1 is the first of the new state
    for (int frame = std::max(1, i - 2); frame <= std::min(frames, i + 3); ++frame) {
      chosen.insert(frame);
    }
  }
  for (auto first = tour.begin(); first != tour.end();) {
    auto next = std::find_if(first, tour.end(), [&](const Landmark& l) { return !(l == *first); });
    const int frameOfFirst = static_cast<int>(first - tour.begin()) + 1;
    if (first->phase == RunPhaseRunning) chosen.insert(frameOfFirst + (next - first) / 2);
    first = next;
  }
  ExpectCleanAfter(Kit::Sdl, chosen, tour);
  std::cout << "closed after " << chosen.size() << " of " << tour.size() << " frames\n";
}

}  // namespace
