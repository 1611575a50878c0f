// The size a JPEG file gives in its frame header, read before the file is decoded, so a damaged
// file that claims an enormous picture is refused before any memory is set aside for it.
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>

namespace kit::sdl {

struct PictureSize {
  int width;
  int height;
};

// The size from the first frame header (SOFn), found by walking the file's markers from where
// `source` stands; nullopt when the file ends, or its image data begins, before one. `source` is
// left where it stood.
std::optional<PictureSize> ReadJpegSize(SDL_RWops& source);

// Whether the JPEG file `bytes` ends its image data with the end-of-image marker. A file cut
// short decodes all the same, with the missing part grey.
bool JpegDataComplete(std::string_view bytes);

}  // namespace kit::sdl
