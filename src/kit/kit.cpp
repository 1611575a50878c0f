// Forwards every kit operation to the current backend.
#include "kit/kit.h"

#include <cstdio>
#include <cstdlib>

#include "kit/backend.h"
#include "kit/unchanged_frames.h"

namespace kit {
namespace {
std::unique_ptr<Backend>& Slot() {
  static std::unique_ptr<Backend> backend;
  return backend;
}
// Before the current backend when it can keep its last picture.
std::unique_ptr<UnchangedFrames>& FrontSlot() {
  static std::unique_ptr<UnchangedFrames> front;
  return front;
}
}  // namespace

void SetBackend(std::unique_ptr<Backend> backend) {
  FrontSlot().reset();
  Slot() = std::move(backend);
  if (Slot() && Slot()->CanKeepLastPicture()) {
    FrontSlot() = std::make_unique<UnchangedFrames>(*Slot());
  }
}

const UnchangedFrames* CurrentUnchangedFrames() { return FrontSlot().get(); }

// Where the game's calls go.
Backend& GameFacingBackend() {
  if (FrontSlot()) return *FrontSlot();
  return CurrentBackend();
}

Backend& CurrentBackend() {
  if (!Slot()) {
    std::fputs("kit: no backend selected\n", stderr);
    std::abort();
  }
  return *Slot();
}
}  // namespace kit

#define KIT_FORWARD_TO_BACKEND(GameName, Method, Params, Args) \
  int GameName Params { return kit::GameFacingBackend().Method Args; }
KIT_OPERATIONS(KIT_FORWARD_TO_BACKEND)
#undef KIT_FORWARD_TO_BACKEND

KitColor MakeColor(int red, int green, int blue) {
  auto clamp = [](int c) { return static_cast<KitColor>(c < 0 ? 0 : (c > 255 ? 255 : c)); };
  return (clamp(red) << 16) | (clamp(green) << 8) | clamp(blue);
}
