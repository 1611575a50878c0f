#include "kit/window_fit.h"

#include <cstdint>

namespace kit {

GamePlacement FitGamePicture(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  GamePlacement place;
  // 64-bit products: a window's sides times the game's fit in an int, but not with room to spare.
  const std::int64_t w = windowWidth;
  const std::int64_t h = windowHeight;
  if (w * kGameHeight <= h * kGameWidth) {  // narrower than 4:3: bars above and below
    place.width = windowWidth;
    place.height = static_cast<int>(w * kGameHeight / kGameWidth);
  } else {  // wider: bars at the sides
    place.height = windowHeight;
    place.width = static_cast<int>(h * kGameWidth / kGameHeight);
  }
  place.x = (windowWidth - place.width) / 2;
  place.y = (windowHeight - place.height) / 2;
  place.sharp = place.width % kGameWidth == 0 && place.height % kGameHeight == 0;
  return place;
}

}  // namespace kit
