#include "kit/sdl/jpeg_size.h"

namespace kit::sdl {
namespace {

constexpr Uint8 kMarker = 0xFF;
constexpr Uint8 kStartOfImage = 0xD8;
constexpr Uint8 kEndOfImage = 0xD9;
constexpr Uint8 kStartOfScan = 0xDA;

bool Read(SDL_RWops& source, Uint8* bytes, size_t count) {
  return SDL_RWread(&source, bytes, 1, count) == count;
}

// Markers that stand alone, without a length: TEM and the restart markers.
bool StandsAlone(Uint8 marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

// SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
bool IsFrameHeader(Uint8 marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureSize> WalkMarkers(SDL_RWops& source) {
  Uint8 start[2];
  if (!Read(source, start, 2) || start[0] != kMarker || start[1] != kStartOfImage) {
    return std::nullopt;
  }
  while (true) {
    Uint8 marker = 0;
    if (!Read(source, &marker, 1) || marker != kMarker) return std::nullopt;
    do {  // any number of fill bytes may stand before a marker
      if (!Read(source, &marker, 1)) return std::nullopt;
    } while (marker == kMarker);
    if (StandsAlone(marker)) continue;
    if (marker == kEndOfImage || marker == kStartOfScan) return std::nullopt;
    Uint8 length[2];
    if (!Read(source, length, 2)) return std::nullopt;
    const int bytes = length[0] << 8 | length[1];  // the length counts its own two bytes
    if (IsFrameHeader(marker)) {
      Uint8 frame[5];  // precision, height, width
      if (bytes < 2 + 5 || !Read(source, frame, 5)) return std::nullopt;
      return PictureSize{frame[3] << 8 | frame[4], frame[1] << 8 | frame[2]};
    }
    if (bytes < 2 || SDL_RWseek(&source, bytes - 2, RW_SEEK_CUR) < 0) return std::nullopt;
  }
}

}  // namespace

std::optional<PictureSize> ReadJpegSize(SDL_RWops& source) {
  const Sint64 start = SDL_RWtell(&source);
  std::optional<PictureSize> size = WalkMarkers(source);
  SDL_RWseek(&source, start, RW_SEEK_SET);
  return size;
}

bool JpegDataComplete(std::string_view bytes) {
  // Image data never holds a marker byte followed by a start of scan (its own 0xFF bytes are
  // followed by 0 or a restart marker), so the last start of scan is the last scan's; a
  // thumbnail in the file's metadata comes before it. The end marker must follow it.
  const std::string_view startOfScan("\xFF\xDA", 2);
  const std::size_t lastScan = bytes.rfind(startOfScan);
  if (lastScan == std::string_view::npos) return false;
  return bytes.find(std::string_view("\xFF\xD9", 2), lastScan + 2) != std::string_view::npos;
}

}  // namespace kit::sdl
