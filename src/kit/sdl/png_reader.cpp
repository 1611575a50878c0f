#include "kit/sdl/png_reader.h"

#include <png.h>

#include <cstring>

namespace kit::sdl {

bool IsPng(const unsigned char* bytes, std::size_t size) {
  constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= sizeof kSignature && std::memcmp(bytes, kSignature, sizeof kSignature) == 0;
}

SurfacePtr ReadPng(const unsigned char* bytes, std::size_t size, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size)) {
    error = image.message;
    return nullptr;
  }
  // RGBA in byte order, straight alpha: the same layout as SDL's RGBA32.
  image.format = PNG_FORMAT_RGBA;
  SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                   static_cast<int>(image.height), 32,
                                                   SDL_PIXELFORMAT_RGBA32));
  if (!pixels) {
    error = SDL_GetError();
    png_image_free(&image);
    return nullptr;
  }
  if (!png_image_finish_read(&image, nullptr, pixels->pixels, pixels->pitch, nullptr)) {
    error = image.message;  // finish_read has freed what it held
    return nullptr;
  }
  return pixels;
}

}  // namespace kit::sdl
