// The process entry: the game on the SDL backend.
#include <memory>

#include "kit/backend.h"
#include "kit/sdl/sdl_backend.h"
#include "shell/shell.h"

int main() {
  auto backend = std::make_unique<kit::sdl::SdlBackend>();
  const kit::sdl::SdlBackend& sdl = *backend;
  kit::SetBackend(std::move(backend));
  int code = GameMain();
  // A game that could not open its window has failed, whatever it returns; the kit said why.
  if (sdl.StartFailed()) code = 1;
  kit::SetBackend(nullptr);
  return code;
}
