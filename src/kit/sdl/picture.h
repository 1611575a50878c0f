// One decoded picture: its pixels, whether any of them are see-through, and the textures made from
// it for the renderer, at full size and at each smaller size it has been drawn at (made once with
// an area filter, so a large sprite drawn small neither shimmers nor is resampled every frame).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/sdl/sdl_owners.h"

namespace kit::sdl {

// A turn in radians as degrees from 0 to 360, with turns within a hair of a right angle made exact:
// the game turns its cage by 22.5 whole turns, which must come out exactly upside down.
double TurnDegrees(double radians);

class Picture {
 public:
  // The decoded picture, or nullptr with the reason in `error`.
  static std::unique_ptr<Picture> Decode(const std::filesystem::path& file, std::string& error);

  int Width() const { return pixels_->w; }
  int Height() const { return pixels_->h; }
  bool HasTransparency() const { return hasTransparency_; }
  std::size_t Bytes() const { return static_cast<std::size_t>(pixels_->pitch) * pixels_->h; }

  // Draws the picture to cover `dst`, turned by `degrees` about the centre of `dst` and mirrored
  // left to right when `flip`. With `transparent` its see-through pixels are blended; otherwise,
  // and for an opaque picture, its pixels are copied.
  void Draw(SDL_Renderer* renderer, const SDL_Rect& dst, bool transparent, double degrees,
            bool flip);
  // Frees every texture (they belong to the renderer that made them).
  void DropTextures();

 private:
  struct SizedTexture {
    int width;
    int height;
    TexturePtr texture;
  };
  static constexpr std::size_t kMaxSizes = 8;  // a game draws a sprite at a handful of sizes

  SDL_Texture* TextureFor(SDL_Renderer* renderer, int width, int height);
  TexturePtr Downscaled(SDL_Renderer* renderer, int width, int height) const;

  SurfacePtr pixels_;  // RGBA32: bytes R, G, B, A on every machine
  bool hasTransparency_ = false;
  SDL_Renderer* renderer_ = nullptr;  // the owner of the textures below
  TexturePtr full_;
  std::vector<SizedTexture> smaller_;  // oldest first
};

}  // namespace kit::sdl
