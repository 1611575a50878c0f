// PNG pictures through libpng's simplified reader, which reports a broken file in its result
// instead of printing on stderr, so a broken picture gives the kit's one line and no other.
#pragma once

#include <cstddef>
#include <string>

#include "kit/sdl/sdl_owners.h"

namespace kit::sdl {

// Whether `bytes` start with the PNG signature.
bool IsPng(const unsigned char* bytes, std::size_t size);
// The picture as RGBA32 pixels, or nullptr with the reason in `error`.
SurfacePtr ReadPng(const unsigned char* bytes, std::size_t size, std::string& error);

}  // namespace kit::sdl
