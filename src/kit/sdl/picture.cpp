#include "kit/sdl/picture.h"

#include <SDL_image.h>
#include <stb_image_resize.h>

#include <cmath>

namespace kit::sdl {
namespace {

bool AnySeeThrough(const SDL_Surface& rgba) {
  for (int y = 0; y < rgba.h; ++y) {
    const auto* row =
        static_cast<const Uint8*>(rgba.pixels) + static_cast<std::ptrdiff_t>(y) * rgba.pitch;
    for (int x = 0; x < rgba.w; ++x) {
      if (row[4 * x + 3] != 255) return true;
    }
  }
  return false;
}

// Whether a turn leaves the picture an axis-aligned rectangle (nothing around it to blend).
bool RightAngle(double degrees) {
  const double quarter = std::fmod(std::fabs(degrees), 90.0);
  return quarter < 1e-6 || 90.0 - quarter < 1e-6;
}

}  // namespace

double TurnDegrees(double radians) {
  double degrees = std::fmod(radians * 180.0 / M_PI, 360.0);
  if (degrees < 0) degrees += 360.0;
  const double nearestRight = std::round(degrees / 90.0) * 90.0;
  if (std::fabs(degrees - nearestRight) < 1e-4) degrees = std::fmod(nearestRight, 360.0);
  return degrees;
}

std::unique_ptr<Picture> Picture::Decode(const std::filesystem::path& file, std::string& error) {
  SurfacePtr decoded(IMG_Load(file.c_str()));
  if (!decoded) {
    error = IMG_GetError();
    return nullptr;
  }
  // RGBA32 turns a colour key into see-through pixels too.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Picture> picture(new Picture());
  picture->hasTransparency_ = AnySeeThrough(*rgba);
  picture->pixels_ = std::move(rgba);
  return picture;
}

TexturePtr Picture::Downscaled(SDL_Renderer* renderer, int width, int height) const {
  SurfacePtr small(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!small) return nullptr;
  // A box filter averages every source pixel under each target pixel; weighting by alpha keeps
  // the colour of see-through edges from bleeding in.
  const int ok = stbir_resize_uint8_generic(
      static_cast<const unsigned char*>(pixels_->pixels), pixels_->w, pixels_->h, pixels_->pitch,
      static_cast<unsigned char*>(small->pixels), width, height, small->pitch, 4, 3, 0,
      STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr);
  if (!ok) return nullptr;
  return TexturePtr(SDL_CreateTextureFromSurface(renderer, small.get()));
}

SDL_Texture* Picture::TextureFor(SDL_Renderer* renderer, int width, int height) {
  if (renderer != renderer_) {
    DropTextures();
    renderer_ = renderer;
  }
  if (width >= pixels_->w && height >= pixels_->h) {
    if (!full_) {
      full_.reset(SDL_CreateTextureFromSurface(renderer, pixels_.get()));
      if (full_) SDL_SetTextureScaleMode(full_.get(), SDL_ScaleModeLinear);
    }
    return full_.get();
  }
  for (const SizedTexture& sized : smaller_) {
    if (sized.width == width && sized.height == height) return sized.texture.get();
  }
  TexturePtr texture = Downscaled(renderer, width, height);
  if (!texture) return nullptr;
  if (smaller_.size() == kMaxSizes) smaller_.erase(smaller_.begin());
  smaller_.push_back({width, height, std::move(texture)});
  return smaller_.back().texture.get();
}

void Picture::Draw(SDL_Renderer* renderer, const SDL_Rect& dst, bool transparent, double degrees,
                   bool flip) {
  if (dst.w <= 0 || dst.h <= 0) return;
  SDL_Texture* texture = TextureFor(renderer, dst.w, dst.h);
  if (!texture) return;
  // A turn other than a right angle leaves corners around the picture that must stay untouched.
  const bool blend = (transparent && hasTransparency_) || !RightAngle(degrees);
  SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  if (degrees == 0.0 && !flip) {
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
  } else {
    SDL_RenderCopyEx(renderer, texture, nullptr, &dst, degrees, nullptr,
                     flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }
}

void Picture::DropTextures() {
  smaller_.clear();
  full_.reset();
  renderer_ = nullptr;
}

}  // namespace kit::sdl
