// SPDX-License-Identifier: MIT
#include "kit/sdl/gamepad.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <utility>

#include "kit/pad_state.h"

namespace kit::sdl {
namespace {

// SDL's buttons that hold keys, by their place on the pad.
constexpr std::pair<SDL_GameControllerButton, PadState::Button> kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadState::Button::kDpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadState::Button::kDpadDown},
    {SDL_CONTROLLER_BUTTON_A, PadState::Button::kSouth},
    {SDL_CONTROLLER_BUTTON_START, PadState::Button::kStart},
};

}  // namespace

// One open controller with the keys it holds. Destroying a Pad closes its controller through
// Closer, so taking it out of pads_ is all that unplugging needs.
struct Gamepads::Pad {
  struct Closer {
    void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
  };
  std::unique_ptr<SDL_GameController, Closer> controller;
  SDL_JoystickID id = -1;
  PadState state;
};

Gamepads::Gamepads() = default;
Gamepads::~Gamepads() { Stop(); }

// A second call while started returns at once, so SDL's count of subsystem starts goes up once and
// the single quit in Stop balances it.
bool Gamepads::Start() {
  if (started_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "kit: no game controllers: %s\n", SDL_GetError());
    return false;
  }
  started_ = true;
  return true;
}

void Gamepads::Stop() {
  // The pads go first, because closing a controller needs the subsystem still running.
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

Gamepads::Pad* Gamepads::Find(SDL_JoystickID id) {
  for (auto& pad : pads_) {
    if (pad->id == id) return pad.get();
  }
  return nullptr;
}

// An added event carries a device index, while the other events carry an instance id. The index is
// turned into an id first, so a pad announced twice is opened only once.
void Gamepads::Open(int deviceIndex) {
  if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
  auto pad = std::make_unique<Pad>();
  pad->controller.reset(SDL_GameControllerOpen(deviceIndex));
  if (!pad->controller) {
    std::fprintf(stderr, "kit: cannot open game controller %d: %s\n", deviceIndex, SDL_GetError());
    return;
  }
  pad->id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad->controller.get()));
  pads_.push_back(std::move(pad));
}

void Gamepads::Close(SDL_JoystickID id) {
  std::erase_if(pads_, [id](const auto& pad) { return pad->id == id; });
}

// Each event carries one change, an axis value or one button; a button that kButtons does not list
// changes nothing.
void Gamepads::Update(Pad& pad, const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERAXISMOTION) {
    if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.state.OnStickY(event.caxis.value);
    return;
  }
  for (const auto& [button, place] : kButtons) {
    if (event.cbutton.button == button) {
      pad.state.OnButton(place, event.type == SDL_CONTROLLERBUTTONDOWN);
    }
  }
}

bool Gamepads::OnEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      // An event from a pad that is not open is dropped, yet still counts as a controller event.
      if (Pad* pad = Find(event.caxis.which)) Update(*pad, event);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Pad* pad = Find(event.cbutton.which)) Update(*pad, event);
      return true;
    default:
      return false;
  }
}

// Entries are only ever set to 1, never cleared, so pads add to each other and to keys already
// there. Keyboard::Read zeroes the array and therefore has to run before this.
void Gamepads::AddKeys(char* keys256) const {
  for (const auto& pad : pads_) {
    std::bitset<256> keys;
    pad->state.AddKeys(keys);
    for (int code = 0; code < 256; ++code) {
      if (keys.test(code)) keys256[code] = 1;
    }
  }
}

void Gamepads::NewFrame() {
  for (auto& pad : pads_) pad->state.NewFrame();
}

// The controllers stay open; a button still held down counts again only after a new event for it.
void Gamepads::Reset() {
  for (auto& pad : pads_) pad->state = PadState();
}

}  // namespace kit::sdl
