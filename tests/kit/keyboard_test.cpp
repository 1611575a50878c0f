// Keys in the kit's codes, the keys the kit keeps for itself, and the window's states.
#include "kit/sdl/keyboard.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "kit/kit.h"
#include "kit/sdl/key_map.h"
#include "kit/sdl/window_state.h"

namespace kit::sdl {
namespace {

// Checks a sample of the table by value. Keys that come in pairs differ by 128: left Ctrl is 29
// and right Ctrl 157, so mixing up the two halves of a pair shows here.
TEST(KeyMap, KeysGetTheirSetOneCodes) {
  const std::map<SDL_Scancode, int> expected = {
      {SDL_SCANCODE_RETURN, kKeyEnter},
      {SDL_SCANCODE_SPACE, kKeySpace},
      {SDL_SCANCODE_UP, kKeyUp},
      {SDL_SCANCODE_DOWN, kKeyDown},
      {SDL_SCANCODE_KP_ENTER, 156},
      {SDL_SCANCODE_ESCAPE, 1},
      {SDL_SCANCODE_1, 2},
      {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_LCTRL, 29},
      {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_Z, 44},
      {SDL_SCANCODE_F1, 59},
      {SDL_SCANCODE_F10, 68},
      {SDL_SCANCODE_F12, 88},
      {SDL_SCANCODE_RCTRL, 157},
      {SDL_SCANCODE_RALT, 184},
      {SDL_SCANCODE_HOME, 199},
      {SDL_SCANCODE_PAGEUP, 201},
      {SDL_SCANCODE_LEFT, 203},
      {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_END, 207},
      {SDL_SCANCODE_PAGEDOWN, 209},
      {SDL_SCANCODE_INSERT, 210},
      {SDL_SCANCODE_DELETE, 211},
      {SDL_SCANCODE_KP_8, 72},
      {SDL_SCANCODE_KP_DIVIDE, 181},
  };
  for (const auto& [scancode, code] : expected) {
    EXPECT_EQ(KitKeyCode(scancode), code) << SDL_GetScancodeName(scancode);
  }
  // A scancode without a kit code gives 0, which the next test relies on to tell unmapped keys
  // from mapped ones.
  EXPECT_EQ(KitKeyCode(SDL_SCANCODE_UNKNOWN), 0);
}

TEST(KeyMap, NoTwoKeysShareACode) {
  // The ISO key beside Enter sends the same code as the US backslash key; nothing else is shared.
  std::map<int, SDL_Scancode> owner;
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    const auto scancode = static_cast<SDL_Scancode>(s);
    const int code = KitKeyCode(scancode);
    // Unmapped scancodes all give 0, so they would otherwise count as sharing a code.
    if (code == 0 || scancode == SDL_SCANCODE_NONUSHASH) continue;
    // On a duplicate, emplace inserts nothing and returns the entry already there, so the message
    // can name both the earlier key and this one.
    auto [it, fresh] = owner.emplace(code, scancode);
    EXPECT_TRUE(fresh) << SDL_GetScancodeName(scancode) << " and "
                       << SDL_GetScancodeName(it->second) << " both give " << code;
  }
  // Without this, a mapping that gave 0 for everything would pass the loop above.
  EXPECT_GT(owner.size(), 100u);  // a full keyboard
}

// Fields not set here stay zero, including the key symbol: the tests identify a key by its
// scancode alone.
SDL_KeyboardEvent Key(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE,
                      Uint8 repeat = 0) {
  SDL_KeyboardEvent event{};
  event.type = type;
  event.repeat = repeat;
  event.keysym.scancode = scancode;
  event.keysym.mod = mod;
  return event;
}

// Returns the codes Read reports as down, in ascending order, so expected lists must be ascending
// too. `held` stands for SDL's keyboard state at the time of reading, separate from the events
// given to OnKeyEvent.
std::vector<int> DownCodes(const Keyboard& keyboard, std::vector<SDL_Scancode> held) {
  Uint8 state[SDL_NUM_SCANCODES] = {};
  for (SDL_Scancode s : held) state[s] = 1;
  // Left uninitialised on purpose of the check below: Read has to fill all 256 entries with 0 or
  // 1.
  char keys[256];
  keyboard.Read(state, SDL_NUM_SCANCODES, keys);
  std::vector<int> down;
  for (int code = 0; code < 256; ++code) {
    if (keys[code] == 1) down.push_back(code);
    EXPECT_TRUE(keys[code] == 0 || keys[code] == 1);
  }
  return down;
}

TEST(Keyboard, EnterReachesTheGame) {
  Keyboard keyboard;
  EXPECT_FALSE(keyboard.OnKeyEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN)));
  // Space had no key event, so it can only come from the held state.
  EXPECT_EQ(DownCodes(keyboard, {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE}),
            (std::vector<int>{kKeyEnter, kKeySpace}));
}

TEST(Keyboard, ATapWithinOneFrameShowsForThatFrame) {
  Keyboard keyboard;
  keyboard.OnKeyEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  keyboard.OnKeyEvent(Key(SDL_KEYUP, SDL_SCANCODE_SPACE));
  // Nothing is held by now; the press is remembered from its event, or a tap shorter than a frame
  // would be lost.
  EXPECT_EQ(DownCodes(keyboard, {}), (std::vector<int>{kKeySpace}));
  EXPECT_EQ(DownCodes(keyboard, {}), (std::vector<int>{kKeySpace}));  // read twice in a frame
  keyboard.NewFrame();
  EXPECT_TRUE(DownCodes(keyboard, {}).empty());
}

TEST(Keyboard, AltEnterSwitchesFullScreenAndNeverReachesTheGame) {
  Keyboard keyboard;
  EXPECT_TRUE(keyboard.OnKeyEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT)));
  // This is a key repeat: if it returned true as well, holding the keys would keep flipping the
  // mode.
  EXPECT_FALSE(keyboard.OnKeyEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT, 1)));
  // Held on after Alt is let go, the Enter still belongs to the kit.
  EXPECT_EQ(DownCodes(keyboard, {SDL_SCANCODE_RETURN, SDL_SCANCODE_UP}),
            (std::vector<int>{kKeyUp}));
  // The release ends the kit's claim on Enter, so the next plain press goes to the game.
  keyboard.OnKeyEvent(Key(SDL_KEYUP, SDL_SCANCODE_RETURN));
  EXPECT_FALSE(keyboard.OnKeyEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN)));
  EXPECT_EQ(DownCodes(keyboard, {SDL_SCANCODE_RETURN}), (std::vector<int>{kKeyEnter}));
}

TEST(Keyboard, F11SwitchesFullScreen) {
  Keyboard keyboard;
  EXPECT_TRUE(keyboard.OnKeyEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_F11)));
  EXPECT_TRUE(DownCodes(keyboard, {SDL_SCANCODE_F11}).empty());
}

TEST(WindowState, InactiveFromFocusLossOrMinimisingUntilBack) {
  struct Step {
    Uint8 event;
    bool inactive;
    bool closed;
  };
  // Each row gives the state after its event, and the rows build on each other, so their order
  // matters. Closing while unfocused ends the inactive state, and closed stays true even when
  // focus returns.
  const std::vector<Step> steps = {
      {SDL_WINDOWEVENT_SHOWN, false, false},        {SDL_WINDOWEVENT_FOCUS_LOST, true, false},
      {SDL_WINDOWEVENT_FOCUS_GAINED, false, false}, {SDL_WINDOWEVENT_MINIMIZED, true, false},
      {SDL_WINDOWEVENT_RESTORED, false, false},     {SDL_WINDOWEVENT_FOCUS_LOST, true, false},
      {SDL_WINDOWEVENT_CLOSE, false, true},         {SDL_WINDOWEVENT_FOCUS_GAINED, false, true},
  };
  WindowState window;
  EXPECT_FALSE(window.Inactive());
  for (const Step& step : steps) {
    SDL_WindowEvent event{};
    event.type = SDL_WINDOWEVENT;
    event.event = step.event;
    window.OnWindowEvent(event);
    EXPECT_EQ(window.Inactive(), step.inactive) << int(step.event);
    EXPECT_EQ(window.Closed(), step.closed) << int(step.event);
  }
}

}  // namespace
}  // namespace kit::sdl
