// How large a picture the kit decodes. A damaged or hostile file can claim any size in its header;
// both limits are checked on that claim, before any memory is set aside for the pixels.
#pragma once

#include <cstddef>
#include <string>

namespace kit::sdl {

struct PictureLimits {
  std::size_t mostPixels;  // width times height
  std::size_t mostSide;    // width, and height
};

// Why a picture of `width` x `height` is refused under `limits`; "" when it is not.
inline std::string SizeRefusal(std::size_t width, std::size_t height, const PictureLimits& limits) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width > limits.mostSide || height > limits.mostSide) {
    return "the picture is too large (" + size + ", a side longer than " +
           std::to_string(limits.mostSide) + ")";
  }
  if (width * height > limits.mostPixels) return "the picture is too large (" + size + ")";
  return "";
}

}  // namespace kit::sdl
