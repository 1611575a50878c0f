/*
 * Decodes a PNG held in memory into a BGRA32 surface in two libpng steps: the first reads only the
 * header, so the size can be checked before the surface is allocated, and the second writes the
 * pixels straight into that surface.
 */
#include "kit/sdl/png_reader.h"

#include <png.h>

#include <string>

namespace kit::sdl {

SurfacePtr ReadPng(std::string_view bytes, const PictureLimits& limits, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = image.message;
    return nullptr;
  }
  // Set after the header is read, because that step fills in the file's own format; libpng then
  // converts palette, grey or 16-bit pictures to four bytes a pixel.
  image.format = PNG_FORMAT_BGRA;
  error = SizeRefusal(image.width, image.height, limits);
  if (!error.empty()) {
    // Leaving between the two libpng steps means the read state must be released here.
    png_image_free(&image);
    return nullptr;
  }
  SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                   static_cast<int>(image.height), 32,
                                                   SDL_PIXELFORMAT_BGRA32));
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
