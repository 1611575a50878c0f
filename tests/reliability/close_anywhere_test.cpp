// Closing the window after any frame of a game that goes through every scene (title, stage
// select, a run lost, the game-over menu, a retry lost again, a run cleared with its closing
// phase, the stage-clear screen) ends the game with status 0 and leaves nothing for the sanitizers
// or the leak checker to report. On the scripted kit the game is played again from its start for
// every frame, in this process. On the SDL kit it is played once, and after each chosen frame a
// copy of the process (fork) closes the window there, lets the game end and the kit shut down, and
// exits with the game's code; the original waits for it and plays on.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

#include "course/course.h"
#include "kit/data_path.h"
#include "kit/forwarding_backend.h"
#include "kit/scripted/scripted_backend.h"
#include "kit/sdl/sdl_backend.h"
#include "run/run.h"
#include "screens/screens.h"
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

std::string StageFile(int pitFirstColumn) {
  std::string course;
  for (int column = 0; column < 300; ++column) {
    const bool pit = column >= pitFirstColumn && column < pitFirstColumn + 8;
    std::string cells(30, '0');
    if (!pit) cells[0] = cells[1] = '1';  // ground two cells thick
    course += cells;
  }
  return course;
}

// A copy of the shipped data (pictures, music, fonts) with the tour's two courses.
fs::path TourData() {
  const fs::path dir =
      fs::temp_directory_path() / ("cage-close-anywhere-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::copy(CAGE_DATA_DIR, dir, fs::copy_options::recursive);
  fs::create_directories(dir / "ステージ");
  std::ofstream(dir / "ステージ" / "Stage1.txt", std::ios::binary) << StageFile(300);
  std::ofstream(dir / "ステージ" / "Stage2.txt", std::ios::binary) << StageFile(12);
  return dir;
}

// The kit under test, with the tour's keys and no jumps; the window closes after the frames
// `closeAfter` chooses, in this process or in a copy of it.
class TourBackend : public kit::ForwardingBackend {
 public:
  // How the window is closed after a frame that `closeAfter` chooses.
  enum class Closing { InThisProcess, InACopy };

  TourBackend(std::unique_ptr<kit::Backend> inner, std::function<void()> closeWindow,
              Closing closing, std::function<bool(int frame)> closeAfter)
      : ForwardingBackend(std::move(inner)),
        closeWindow_(std::move(closeWindow)),
        closing_(closing),
        closeAfter_(std::move(closeAfter)) {}

  int ReadKeyboard(char* keys256) override {
    // Called once per outer frame, just before UpdateScene carries out a pending switch.
    if (nextScene != SceneNone) {
      ++visit_;
      visitFrame_ = 0;
    }
    ++visitFrame_;
    const SceneId entered = nextScene != SceneNone ? nextScene : currentScene;
    if (visit_ >= static_cast<int>(kTour.size()) || kTour[visit_].scene != entered) {
      offTour_ = true;
    }
    for (int code = 0; code < 256; ++code) keys256[code] = 0;
    if (!offTour_) {
      const auto& presses = kTour[visit_].presses;
      if (auto press = presses.find(visitFrame_); press != presses.end()) {
        keys256[press->second] = 1;
      }
      if (visit_ + 1 == static_cast<int>(kTour.size()) && visitFrame_ == kFramesOnTheLastVisit) {
        closeWindow_();
      }
    }
    if (offTour_) closeWindow_();
    return 0;
  }
  int IsKeyDown(int) override { return 0; }

  int PresentFrame() override {
    const int result = Inner().PresentFrame();
    if (result != 0 || inCopy_) return result;
    ++presented_;
    landmarks_.push_back({visit_, runPhase});
    if (!closeAfter_(presented_)) return result;
    if (closing_ == Closing::InThisProcess) {
      closeWindow_();
      return result;
    }
    std::fflush(nullptr);
    const pid_t copy = fork();
    if (copy == 0) {
      inCopy_ = true;
      closeWindow_();
    } else if (copy < 0) {
      statuses_[presented_] = -2;
    } else {
      int status = 0;
      waitpid(copy, &status, 0);
      statuses_[presented_] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return result;
  }

  bool InCopy() const { return inCopy_; }
  bool OffTour() const { return offTour_; }
  int Visits() const { return visit_ + 1; }
  const std::vector<Landmark>& Landmarks() const { return landmarks_; }
  // The exit status of the copy that closed the window after each chosen frame.
  const std::map<int, int>& Statuses() const { return statuses_; }

 private:
  std::function<void()> closeWindow_;
  Closing closing_;
  std::function<bool(int)> closeAfter_;
  int visit_ = 0;
  int visitFrame_ = 0;
  int presented_ = 0;
  bool offTour_ = false;
  bool inCopy_ = false;
  std::vector<Landmark> landmarks_;
  std::map<int, int> statuses_;
};

enum class Kit { Scripted, Sdl };

std::unique_ptr<TourBackend> MakeTourBackend(Kit kind, std::function<bool(int)> closeAfter) {
  if (kind == Kit::Scripted) {
    auto scripted = std::make_unique<kit::ScriptedBackend>();
    scripted->SetRecording(false);
    kit::ScriptedBackend* raw = scripted.get();
    return std::make_unique<TourBackend>(
        std::move(scripted), [raw] { raw->CloseNow(); }, TourBackend::Closing::InThisProcess,
        std::move(closeAfter));
  }
  // No audio: the copies must not inherit a sound thread they do not have.
  auto sdl = std::make_unique<kit::sdl::SdlBackend>(
      kit::sdl::SdlOptions{.headless = true, .audio = false});
  auto pushQuit = [] {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  };
  return std::make_unique<TourBackend>(std::move(sdl), pushQuit, TourBackend::Closing::InACopy,
                                       std::move(closeAfter));
}

// The game's globals as they were when the program started, to play the game again from its
// start in this process.
class GameGlobals {
 public:
  GameGlobals() {
    Keep(keyHeldFrames, currentScene, nextScene, titleImage, titleBackImage, selectTitleImage,
         selectBackImage, gameOverImage);
    Keep(stageSelectItems, stageSelectCursor, lastStage, gameOverItems, gameOverCursor,
         gameOverHeading, stageClearHeading, stageClearPrompt);
    Keep(courseCode, coursePos, firstColumn, blockImage, blockAnotherImage);
    Keep(runner, backX1, backX2, backImage, cageImage, runnerImage1, runnerImage2, runnerAnimFrame,
         runPhase, runnerLanding);
  }
  void Restore() const {
    for (const Saved& saved : saved_)
      std::memcpy(saved.global, saved.bytes.data(), saved.bytes.size());
  }

 private:
  template <typename... Globals>
  void Keep(Globals&... globals) {
    (saved_.push_back(
         Saved{&globals, std::vector<std::byte>(reinterpret_cast<const std::byte*>(&globals),
                                                reinterpret_cast<const std::byte*>(&globals + 1))}),
     ...);
  }
  struct Saved {
    void* global;
    std::vector<std::byte> bytes;
  };
  std::vector<Saved> saved_;
};

// Taken before any test runs: the globals are constant-initialised, so they hold their start
// values already.
const GameGlobals kStartGlobals;

struct TourResult {
  int code = -1;
  bool offTour = false;
  int visits = 0;
  std::vector<Landmark> landmarks;
  std::map<int, int> statuses;
};

// Plays the tour in this process from the game's start. A copy that closed the window ends here
// with the game's code after the kit has shut down, so the leak checker sees everything released.
TourResult PlayTour(Kit kind, std::function<bool(int)> closeAfter) {
  kStartGlobals.Restore();
  auto owned = MakeTourBackend(kind, std::move(closeAfter));
  TourBackend& tour = *owned;
  kit::SetBackend(std::move(owned));
  TourResult result;
  result.code = GameMain();
  if (tour.InCopy()) {
    kit::SetBackend(nullptr);
    std::exit(result.code);
  }
  result.offTour = tour.OffTour();
  result.visits = tour.Visits();
  result.landmarks = tour.Landmarks();
  result.statuses = tour.Statuses();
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

  // Expects the tour played to its end and every copy to have ended with status 0.
  static void ExpectCleanEverywhere(const TourResult& result, const std::set<int>& chosen) {
    EXPECT_EQ(result.code, 0);
    EXPECT_FALSE(result.offTour) << "the game left the tour in visit " << result.visits;
    EXPECT_EQ(result.visits, static_cast<int>(kTour.size()));
    EXPECT_EQ(result.statuses.size(), chosen.size());
    std::ostringstream failures;
    for (const auto& [frame, status] : result.statuses) {
      if (status != 0) failures << " " << frame << ":" << status;
    }
    EXPECT_EQ(failures.str(), "") << "frame:status of the copies that did not end cleanly";
  }

  fs::path data_;
};

TEST_F(CloseAnywhere, AfterEveryFrameOnTheScriptedKit) {
  const std::vector<Landmark> landmarks = LandmarksOfTheTour();
  // The tour has a run lost twice and a run cleared with its closing phase.
  ASSERT_GT(landmarks.size(), 3000u);
  const int frames = static_cast<int>(landmarks.size());
  std::ostringstream failures;
  for (int closeAfter = 1; closeAfter <= frames; ++closeAfter) {
    TourResult result =
        PlayTour(Kit::Scripted, [closeAfter](int frame) { return frame == closeAfter; });
    const bool asPlayed =
        std::equal(result.landmarks.begin(), result.landmarks.end(), landmarks.begin()) &&
        static_cast<int>(result.landmarks.size()) == closeAfter;
    if (result.code != 0 || !asPlayed) failures << " " << closeAfter << ":" << result.code;
  }
  EXPECT_EQ(failures.str(), "") << "frame:code where the game did not end at once with 0";
}

// On the SDL kit headless: after every frame of the menus, every frame within half a second of a
// scene switch or of a run's start, end or closing phase, and every 100th frame of a run besides.
TEST_F(CloseAnywhere, AroundEverySwitchOnTheSdlKit) {
  const std::vector<Landmark> landmarks = LandmarksOfTheTour();
  ASSERT_GT(landmarks.size(), 3000u);
  constexpr int kNear = 30;
  constexpr int kStride = 100;
  std::set<int> chosen;
  for (int i = 0; i < static_cast<int>(landmarks.size()); ++i) {
    const int frame = i + 1;
    if (landmarks[i].phase == RunPhaseNone || frame % kStride == 0) chosen.insert(frame);
    if (i > 0 && !(landmarks[i] == landmarks[i - 1])) {
      for (int near = std::max(1, frame - kNear); near <= frame + kNear; ++near) {
        chosen.insert(near);
      }
    }
  }
  TourResult result = PlayTour(Kit::Sdl, [&chosen](int frame) { return chosen.count(frame) > 0; });
  EXPECT_EQ(result.landmarks, landmarks) << "the SDL kit played another game than the scripted";
  std::set<int> reached;
  for (int frame : chosen) {
    if (frame <= static_cast<int>(result.landmarks.size())) reached.insert(frame);
  }
  ExpectCleanEverywhere(result, reached);
  std::cout << "closed after " << reached.size() << " of " << landmarks.size() << " frames\n";
}

}  // namespace
