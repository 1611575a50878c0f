// SPDX-License-Identifier: MIT
// Game controllers on the SDL backend headless, driven through SDL's virtual joysticks: what a
// pad's buttons and stick hold down as the kit's key codes, pads plugged in before and while the
// kit runs, taps, the stick's dead zone, and a pad unplugged while it holds keys.
#include "kit/sdl/gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "kit/kit.h"
#include "kit/pad_state.h"
#include "kit/sdl/sdl_backend.h"
#include "virtual_pad.h"

namespace kit::sdl {
namespace {

using cage_test::VirtualPad;

class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Start(), 0); }
  void TearDown() override {
    pads_.clear();
    backend_.reset();
  }

  int Start() {
    backend_ = std::make_unique<SdlBackend>(
        SdlOptions{.headless = true, .audio = false, .headlessGamepads = true});
    backend_->ChangeWindowMode(1);
    return backend_->Init();
  }
  VirtualPad& Plug() {
    pads_.push_back(std::make_unique<VirtualPad>());
    EXPECT_TRUE(pads_.back()->Plugged());
    return *pads_.back();
  }
  // Presents a frame (the kit reads the pads' events) and returns the kit codes then down.
  std::set<int> Frame() {
    EXPECT_EQ(backend_->PresentFrame(), 0);
    char keys[256];
    EXPECT_EQ(backend_->ReadKeyboard(keys), 0);
    std::set<int> down;
    for (int code = 0; code < 256; ++code) {
      if (keys[code]) down.insert(code);
    }
    return down;
  }

  std::unique_ptr<SdlBackend> backend_;
  std::vector<std::unique_ptr<VirtualPad>> pads_;
};

using Keys = std::set<int>;

TEST_F(GamepadTest, ButtonsHoldTheirKeys) {
  struct Case {
    SDL_GameControllerButton button;
    Keys keys;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, {kKeyEnter, kKeySpace}},
      {SDL_CONTROLLER_BUTTON_START, {kKeyEnter}},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {kKeyUp}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {kKeyDown}},
      {SDL_CONTROLLER_BUTTON_B, {}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {}},
  };
  VirtualPad& pad = Plug();
  EXPECT_EQ(Frame(), Keys{});
  for (const Case& c : cases) {
    pad.Button(c.button, true);
    EXPECT_EQ(Frame(), c.keys) << "button " << c.button << " held";
    EXPECT_EQ(Frame(), c.keys) << "button " << c.button << " still held";
    pad.Button(c.button, false);
    EXPECT_EQ(Frame(), Keys{}) << "button " << c.button << " let go";
  }
}

TEST_F(GamepadTest, LeftStickUpAndDownPastItsDeadZone) {
  struct Case {
    SDL_GameControllerAxis axis;
    Sint16 value;
    Keys keys;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, {kKeyUp}},
      {SDL_CONTROLLER_AXIS_LEFTY, -20000, {kKeyUp}},
      {SDL_CONTROLLER_AXIS_LEFTY, 20000, {kKeyDown}},
      {SDL_CONTROLLER_AXIS_LEFTY, 32767, {kKeyDown}},
      {SDL_CONTROLLER_AXIS_LEFTY, -6000, {}},  // a stick resting a little off its centre
      {SDL_CONTROLLER_AXIS_LEFTY, 6000, {}},
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, {}},  // sideways means nothing in this game
      {SDL_CONTROLLER_AXIS_RIGHTY, -32768, {}},
  };
  VirtualPad& pad = Plug();
  Frame();
  for (const Case& c : cases) {
    pad.Axis(c.axis, c.value);
    EXPECT_EQ(Frame(), c.keys) << "axis " << c.axis << " at " << c.value;
    pad.Axis(c.axis, 0);
    EXPECT_EQ(Frame(), Keys{}) << "axis " << c.axis << " back in the centre";
  }
}

TEST_F(GamepadTest, AStickWobblingNearTheThresholdIsOnePress) {
  VirtualPad& pad = Plug();
  Frame();
  // Pushed up, then wobbling on either side of the pressing threshold, as a worn stick does.
  int presses = 0;
  bool wasUp = false;
  for (int i = 0; i < 40; ++i) {
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY,
             i % 2 ? -PadState::kStickPress - 3000 : -PadState::kStickPress + 3000);
    const bool up = Frame().count(kKeyUp) > 0;
    if (up && !wasUp) ++presses;
    wasUp = up;
  }
  EXPECT_EQ(presses, 1);
  // Back near the centre it lets go, and only a new push past the threshold presses again.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -PadState::kStickRelease + 1000);
  EXPECT_EQ(Frame(), Keys{});
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -PadState::kStickPress + 3000);
  EXPECT_EQ(Frame(), Keys{});
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -PadState::kStickPress - 3000);
  EXPECT_EQ(Frame(), Keys{kKeyUp});
}

TEST_F(GamepadTest, ATapBetweenTwoFramesShowsForOneFrame) {
  VirtualPad& pad = Plug();
  Frame();
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  SDL_PumpEvents();                            // SDL hears the press...
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);  // ...and the release before the kit's next frame
  EXPECT_EQ(Frame(), (Keys{kKeyEnter, kKeySpace}));
  EXPECT_EQ(Frame(), Keys{});
}

TEST_F(GamepadTest, UnpluggedPadLetsGoOfItsKeys) {
  VirtualPad& pad = Plug();
  Frame();
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  EXPECT_EQ(Frame(), (Keys{kKeyEnter, kKeySpace, kKeyDown}));
  pad.Unplug();
  EXPECT_EQ(Frame(), Keys{});
  EXPECT_EQ(Frame(), Keys{});
}

TEST_F(GamepadTest, PadsPluggedBeforeAndWhileTheGameRunsBothCount) {
  backend_.reset();
  // One pad is in before the kit starts...
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
  VirtualPad& early = Plug();
  ASSERT_EQ(Start(), 0);
  Frame();
  early.Button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_EQ(Frame(), Keys{kKeyEnter});
  // ...another is plugged in while it runs; either one's keys count, and one unplugged leaves
  // the other's.
  VirtualPad& late = Plug();
  Frame();
  late.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_EQ(Frame(), (Keys{kKeyEnter, kKeyDown}));
  early.Unplug();
  EXPECT_EQ(Frame(), Keys{kKeyDown});
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST_F(GamepadTest, AKeyboardKeyAndAPadButtonTogether) {
  VirtualPad& pad = Plug();
  Frame();
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_SPACE;
  SDL_PushEvent(&key);
  EXPECT_EQ(Frame(), (Keys{kKeyUp, kKeySpace}));
}

}  // namespace
}  // namespace kit::sdl
