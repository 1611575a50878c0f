// The process entry: the game on the SDL backend.
#include <memory>

#include "kit/backend.h"
#include "kit/sdl/sdl_backend.h"
#include "shell/shell.h"

int main() {
  kit::SetBackend(std::make_unique<kit::sdl::SdlBackend>());
  int code = GameMain();
  kit::SetBackend(nullptr);
  return code;
}
