// SPDX-License-Identifier: MIT
// The whole game played with a gamepad on the SDL kit headless, the pad driven through SDL's
// virtual joysticks: stage 2 chosen with the D-pad and A, a jump with A, the pad unplugged in the
// middle of that jump (the runner lands and jumps no more), a pad plugged in again, and a retry
// from the game-over menu with A; and A held through a lost run, which retries at once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "harness.h"
#include "kit/data_path.h"
#include "kit/script/scripted_input.h"
#include "kit/sdl/sdl_backend.h"
#include "run/run.h"
#include "shell/shell.h"
#include "virtual_pad.h"

namespace {

namespace fs = std::filesystem;
using cage_test::VirtualPad;

constexpr int kMostFrames = 3000;
constexpr int kFramesLandedAfterUnplug = 40;

// What the player does when: each step waits for its condition (checked after every presented
// frame, never in the frame the step before acted), then acts on the pad.
struct Step {
  std::string what;
  std::function<bool()> ready;
  std::function<void()> act;
};

class GamepadGame : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = e2e::ScratchDir("gamepad-game") / "data";
    fs::copy(CAGE_DATA_DIR, data_, fs::copy_options::recursive);
    // Flat ground long enough for a jump and a landing, then nothing: the run is lost.
    std::ofstream(data_ / "ステージ" / "Stage2.txt", std::ios::binary)
        << cage_test::CourseBuilder().Floor(2).Pit(40, 299).Bytes();
    kit::SetDataDirectory(data_);
    cage_test::ResetGameGlobals();
  }

  struct Played {
    int code;
    std::string stuck;
  };
  // Plays the game from its start on the SDL kit headless, with the steps on the pads: each
  // step is tried after every presented frame; the window closes once all are done.
  static Played PlayGame(std::vector<Step> steps) {
    auto owned = std::make_unique<kit::sdl::SdlBackend>(
        kit::sdl::SdlOptions{.headless = true, .audio = false, .headlessGamepads = true});
    kit::sdl::SdlBackend& sdl = *owned;
    auto input = std::make_unique<kit::ScriptedInput>(std::move(owned));
    kit::ScriptedInput& scripted = *input;
    // No keys script: the keys are the ones the kit makes of the pad.
    scripted.SetKeySource([&sdl](int, int code) { return sdl.IsKeyDown(code) == 1; });
    std::size_t next = 0;
    scripted.AfterPresent([&](int frame) {
      if (next < steps.size() && steps[next].ready()) {
        steps[next].act();
        ++next;
        // The kit hears the pad now, so the change holds from the next frame on.
        sdl.PumpMessages();
      }
      if (next == steps.size() || frame >= kMostFrames) scripted.CloseNow();
    });
    kit::SetBackend(std::move(input));
    Played played;
    played.code = GameMain();
    played.stuck = next < steps.size() ? steps[next].what : "";
    kit::SetBackend(nullptr);
    return played;
  }

  fs::path data_;
};

TEST_F(GamepadGame, ChooseStageTwoJumpUnplugMidJumpRetry) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
  auto pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->Plugged());

  int sceneFrames = 0;  // frames presented in the current scene
  SceneId scene = SceneNone;
  auto in = [&](SceneId wanted, int frames) {
    if (currentScene != scene) {
      scene = currentScene;
      sceneFrames = 0;
    }
    ++sceneFrames;
    return currentScene == wanted && sceneFrames >= frames;
  };
  auto press = [&](SDL_GameControllerButton button, bool down) {
    return [&pad, button, down] { pad->Button(button, down); };
  };
  auto running = [] { return currentScene == SceneStage2 && runPhase == RunPhaseRunning; };
  const auto a = SDL_CONTROLLER_BUTTON_A;
  const auto down = SDL_CONTROLLER_BUTTON_DPAD_DOWN;

  int landedFrames = 0;
  int runsOfStageTwo = 0;
  auto always = [] { return true; };
  std::vector<Step> steps = {
      {"title", [&] { return in(SceneTitle, 3); }, press(a, true)},
      {"title: A let go", always, press(a, false)},
      {"stage select", [&] { return in(SceneStageSelect, 3); }, press(down, true)},
      {"stage select: down let go", always, press(down, false)},
      {"stage select: A", always, press(a, true)},
      {"stage select: A let go", always, press(a, false)},
      {"stage 2 starts, runner standing",
       [&] { return running() && runnerLanding == 0 && runner.speedY == 0; },
       [&] {
         ++runsOfStageTwo;
         pad->Button(a, true);
       }},
      {"the jump rises", [&] { return running() && runner.speedY < 0; }, [] {}},
      {"top of the jump: unplugged", [&] { return running() && runner.speedY >= 0; },
       [&] { pad.reset(); }},
      {"landed, and stays down",
       [&] {
         if (!running()) return false;
         landedFrames = runnerLanding == 0 && runner.speedY == 0 ? landedFrames + 1 : 0;
         return landedFrames >= kFramesLandedAfterUnplug;
       },
       [&] { pad = std::make_unique<VirtualPad>(); }},
      {"game over", [&] { return in(SceneGameOver, 3); }, press(a, true)},
      {"game over: A let go", always, press(a, false)},
      // The game-over menu runs the stage again from inside its own scene.
      {"stage 2 again", [] { return currentScene == SceneGameOver && runPhase == RunPhaseRunning; },
       [&] { ++runsOfStageTwo; }},
  };

  const Played played = PlayGame(std::move(steps));
  pad.reset();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);

  EXPECT_EQ(played.code, 0);
  EXPECT_EQ(played.stuck, "") << "the game never came to this step";
  EXPECT_EQ(runsOfStageTwo, 2);
}

TEST_F(GamepadGame, AHeldWhenTheRunIsLostRetriesAtOnce) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
  auto pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->Plugged());
  auto press = [&](SDL_GameControllerButton button, bool down) {
    return [&pad, button, down] { pad->Button(button, down); };
  };
  const auto a = SDL_CONTROLLER_BUTTON_A;
  const auto down = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
  auto always = [] { return true; };
  int framesLost = 0;  // frames presented between the lost run and the next
  std::vector<Step> steps = {
      {"title", [] { return currentScene == SceneTitle; }, press(a, true)},
      {"title: A let go", always, press(a, false)},
      {"stage select", [] { return currentScene == SceneStageSelect; }, press(down, true)},
      {"stage select: down let go", always, press(down, false)},
      {"stage select: A", always, press(a, true)},
      {"stage select: A let go", always, press(a, false)},
      {"stage 2 runs: A held from now on", [] { return runPhase == RunPhaseRunning; },
       press(a, true)},
      {"the run is lost", [] { return runPhase == RunPhaseNone; }, [] {}},
      {"stage 2 again",
       [&] {
         ++framesLost;
         return currentScene == SceneGameOver && runPhase == RunPhaseRunning;
       },
       press(a, false)},
  };
  const Played played = PlayGame(std::move(steps));
  pad.reset();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);

  EXPECT_EQ(played.code, 0);
  EXPECT_EQ(played.stuck, "") << "the game never came to this step";
  EXPECT_LE(framesLost, 3);
}

}  // namespace
