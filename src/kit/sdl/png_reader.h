// PNG pictures through libpng's simplified reader, which reports a broken file in its result
// instead of printing on stderr, so a broken picture gives the kit's one line and no other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "kit/sdl/picture_limits.h"
#include "kit/sdl/sdl_owners.h"

namespace kit::sdl {

// The PNG picture in `bytes` as BGRA32 pixels (bytes B, G, R, A, straight alpha), or nullptr with
// the reason in `error`. A picture beyond `limits` is refused before it is decoded.
SurfacePtr ReadPng(std::string_view bytes, const PictureLimits& limits, std::string& error);

}  // namespace kit::sdl
