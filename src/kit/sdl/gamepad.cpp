// SPDX-License-Identifier: MIT
#include "kit/sdl/gamepad.h"

#include <algorithm>
#include <cstdio>

#include "kit/kit.h"

namespace kit::sdl {

void PadState::OnButton(Uint8 button, bool down) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      dpadUp_ = down;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      dpadDown_ = down;
      break;
    case SDL_CONTROLLER_BUTTON_A:
      south_ = down;
      break;
    case SDL_CONTROLLER_BUTTON_START:
      start_ = down;
      break;
    default:
      break;
  }
}

void PadState::OnAxis(Uint8 axis, Sint16 value) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  const int y = value;
  if (y <= -kStickPress) {
    stickY_ = -1;
  } else if (y >= kStickPress) {
    stickY_ = 1;
  } else if (y > -kStickRelease && y < kStickRelease) {
    stickY_ = 0;
  }
  // Between the two thresholds the stick keeps what it held.
}

void PadState::Hold(std::bitset<256>& keys) const {
  if (dpadUp_ || stickY_ < 0) keys.set(kKeyUp);
  if (dpadDown_ || stickY_ > 0) keys.set(kKeyDown);
  if (south_ || start_) keys.set(kKeyEnter);
  if (south_) keys.set(kKeySpace);
}

struct Gamepads::Pad {
  struct Closer {
    void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
  };
  std::unique_ptr<SDL_GameController, Closer> controller;
  SDL_JoystickID id = -1;
  PadState state;
  std::bitset<256> tapped;  // went down since the last frame
};

Gamepads::Gamepads() = default;
Gamepads::~Gamepads() { Stop(); }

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

void Gamepads::Update(Pad& pad, const SDL_Event& event) {
  std::bitset<256> before;
  pad.state.Hold(before);
  if (event.type == SDL_CONTROLLERAXISMOTION) {
    pad.state.OnAxis(event.caxis.axis, event.caxis.value);
  } else {
    pad.state.OnButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
  }
  std::bitset<256> after;
  pad.state.Hold(after);
  pad.tapped |= after & ~before;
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

void Gamepads::AddKeys(char* keys256) const {
  for (const auto& pad : pads_) {
    std::bitset<256> keys = pad->tapped;
    pad->state.Hold(keys);
    for (int code = 0; code < 256; ++code) {
      if (keys.test(code)) keys256[code] = 1;
    }
  }
}

void Gamepads::NewFrame() {
  for (auto& pad : pads_) pad->tapped.reset();
}

void Gamepads::Reset() {
  for (auto& pad : pads_) {
    pad->state = PadState();
    pad->tapped.reset();
  }
}

}  // namespace kit::sdl
