/*
 * Turns an SDL scancode into a kit key code with one array read, from a table that BuildLookup
 * fills at compile time.
 */
#include "kit/sdl/key_map.h"

#include <array>
#include <utility>

#include "kit/key_list.h"

namespace kit::sdl {
namespace {

#define KIT_SDL_KEY(code, sdlName, domCode) {SDL_SCANCODE_##sdlName, code},
constexpr std::pair<SDL_Scancode, int> kKeyTable[] = {KIT_KEYS(KIT_SDL_KEY)};
#undef KIT_SDL_KEY

constexpr std::array<unsigned char, SDL_NUM_SCANCODES> BuildLookup() {
  // Starts zeroed, so a scancode that KIT_KEYS does not list yields 0.
  std::array<unsigned char, SDL_NUM_SCANCODES> lookup{};
  for (const auto& [scancode, code] : kKeyTable)
    lookup[scancode] = static_cast<unsigned char>(code);
  return lookup;
}

constexpr auto kLookup = BuildLookup();

}  // namespace

int KitKeyCode(SDL_Scancode scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return kLookup[scancode];
}

}  // namespace kit::sdl
