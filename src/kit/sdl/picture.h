// One decoded picture: its pixels, whether any of them are see-through, and the textures made from
// it for the renderer, at full size and at each smaller size it has been drawn at (made once with
// an area filter, so a large sprite drawn small neither shimmers nor is resampled every frame).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "kit/sdl/picture_limits.h"
#include "kit/sdl/screen.h"
#include "kit/sdl/sdl_owners.h"

namespace kit::sdl {

class Picture {
 public:
  // Starts loading `file`. A JPEG or PNG file is decoded on a worker thread, so loading overlaps
  // the game's next frames and several pictures decode at once. nullptr with the reason in
  // `error` when the file cannot be opened, is no regular file, or is neither JPEG nor PNG.
  static std::unique_ptr<Picture> Load(const std::filesystem::path& file, std::string& error);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Whether the pixels are there: waits for the decode to finish. False when it failed (one line
  // on stderr); such a picture has no size and draws nothing.
  bool Ready();
  const std::filesystem::path& File() const { return file_; }
  int Width() { return Ready() ? pixels_->w : 0; }
  int Height() { return Ready() ? pixels_->h : 0; }
  bool HasTransparency() { return Ready() && hasTransparency_; }
  std::size_t Bytes() {
    return Ready() ? static_cast<std::size_t>(pixels_->pitch) * pixels_->h : 0;
  }

  // Draws the picture to cover `dst`, turned by `degrees` about the centre of `dst` and mirrored
  // left to right when `flip`. With `transparent` its see-through pixels are blended; otherwise,
  // and for an opaque picture, its pixels are copied.
  void Draw(SDL_Renderer* renderer, const SDL_Rect& dst, bool transparent, double degrees,
            bool flip);
  // Frees every texture (they belong to the renderer that made them).
  void DropTextures();

  // Which ways a texture's pixels are mirrored.
  struct Mirror {
    bool x = false;
    bool y = false;
    bool operator==(const Mirror&) const = default;
  };

 private:
  struct SizedTexture {
    int width;
    int height;
    Mirror mirror;
    TexturePtr texture;
  };
  // A game draws a sprite at a handful of sizes and turns.
  static constexpr std::size_t kMaxSizes = 8;

  SDL_Texture* TextureFor(SDL_Renderer* renderer, int width, int height, Mirror mirror);
  TexturePtr TextureOf(SDL_Renderer* renderer, SDL_Surface& pixels) const;
  // A copy of the pixels at this size, made smaller with an area filter.
  SurfacePtr PixelsAt(int width, int height) const;

  // Bytes B, G, R, A on every machine (ARGB8888 on this one): the alpha byte is the fourth.
  static constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_BGRA32;
  // The most pixels a picture may have, 64 MB of them: far more than any of the game's, while a
  // damaged file that claims 40000 x 40000 would otherwise take gigabytes. A side is at most 8192,
  // more than any picture the game shows needs: a 64016 x 240 JPEG is within the pixels but would
  // take seconds to decode.
  static constexpr PictureLimits kLimits{4096 * 4096, 8192};
  // The largest picture file read: four times those pixels uncompressed.
  static constexpr std::size_t kMostFileBytes = kLimits.mostPixels * 4 * 4;

  struct Decoded {
    SurfacePtr pixels;
    bool hasTransparency = false;
    std::string error;    // why there are no pixels
    std::string warning;  // what is wrong with the pixels there are
  };
  static Decoded Decode(std::FILE& file);
  Picture() = default;

  std::filesystem::path file_;
  std::future<Decoded> pending_;  // the decode still running, if any
  SurfacePtr pixels_;
  bool hasTransparency_ = false;
  SDL_Renderer* renderer_ = nullptr;  // the owner of the textures below
  std::vector<SizedTexture> sized_;   // oldest first
};

}  // namespace kit::sdl
