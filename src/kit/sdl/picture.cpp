#include "kit/sdl/picture.h"

#include <SDL_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "kit/regular_file.h"
#include "kit/sdl/jpeg_size.h"
#include "kit/sdl/png_reader.h"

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

// One thread decodes the pictures in the order they were asked for, beside the game's own: more
// would only take turns with the game for the machine's cores.
class DecodeThread {
 public:
  static DecodeThread& Get() {
    static DecodeThread thread;
    return thread;
  }
  template <typename Result>
  std::future<Result> Run(std::function<Result()> work) {
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back([task] { (*task)(); });
    }
    wake_.notify_one();
    return result;
  }

 private:
  DecodeThread() : worker_([this](std::stop_token stop) { Work(stop); }) {}
  void Work(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
      if (jobs_.empty()) {  // asked to stop
        // SDL keeps an error message for each thread that met an error, and only frees it for
        // threads it started itself: this one frees its own before it ends.
        SDL_TLSCleanup();
        return;
      }
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<std::function<void()>> jobs_;
  std::jthread worker_;  // last: it stops and joins before the queue goes
};

// Mirrors 32-bit pixels in place: left to right with `x`, top to bottom with `y`.
void MirrorPixels(SDL_Surface& pixels, Picture::Mirror mirror) {
  auto* rows = static_cast<Uint8*>(pixels.pixels);
  auto row = [&](int y) {
    return reinterpret_cast<Uint32*>(rows + std::ptrdiff_t(y) * pixels.pitch);
  };
  if (mirror.x) {
    for (int y = 0; y < pixels.h; ++y) std::reverse(row(y), row(y) + pixels.w);
  }
  if (mirror.y) {
    for (int top = 0, bottom = pixels.h - 1; top < bottom; ++top, --bottom) {
      std::swap_ranges(row(top), row(top) + pixels.w, row(bottom));
    }
  }
}

// The rest of `file`, at most `mostBytes` of it; nothing, with the reason, when there is more.
std::optional<std::string> ReadAll(std::FILE& file, std::size_t mostBytes, std::string& error) {
  std::string bytes;
  char block[1 << 16];
  while (std::size_t got = std::fread(block, 1, sizeof block, &file)) {
    if (bytes.size() + got > mostBytes) {
      error = "the file is too large (more than " + std::to_string(mostBytes) + " bytes)";
      return std::nullopt;
    }
    bytes.append(block, got);
  }
  if (std::ferror(&file)) {
    error = "the file cannot be read";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

Picture::Decoded Picture::Decode(std::FILE& file) {
  Decoded result;
  SurfacePtr decoded;
  const std::optional<std::string> bytes = ReadAll(file, kMostFileBytes, result.error);
  RWopsPtr source(bytes ? SDL_RWFromConstMem(bytes->data(), int(bytes->size())) : nullptr);
  if (!bytes) {
    // the reason is said already
  } else if (!source) {
    result.error = SDL_GetError();
  } else if (IMG_isPNG(source.get())) {
    decoded = ReadPng(*bytes, kLimits, result.error);
  } else if (const std::optional<PictureSize> size = ReadJpegSize(*source); !size) {
    result.error = "no JPEG frame header";
  } else if (std::string refusal = SizeRefusal(size->width, size->height, kLimits);
             !refusal.empty()) {
    result.error = std::move(refusal);
  } else {
    decoded.reset(IMG_LoadJPG_RW(source.get()));
    if (!decoded) {
      result.error = IMG_GetError();
    } else if (!JpegDataComplete(*bytes)) {
      result.warning = "the JPEG data ends early, so part of the picture is grey";
    }
  }
  if (!decoded) return result;
  if (decoded->format->format == kPixelFormat) {
    result.pixels = std::move(decoded);
    result.hasTransparency = AnySeeThrough(*result.pixels);
    return result;
  }
  // A format with alpha turns a colour key into see-through pixels too. BGRA32 is the byte order
  // of ARGB8888 here, the renderers' own, so drawing it needs no conversion of its pixels.
  result.pixels.reset(SDL_ConvertSurfaceFormat(decoded.get(), kPixelFormat, 0));
  if (!result.pixels) {
    result.error = SDL_GetError();
    return result;
  }
  result.hasTransparency = AnySeeThrough(*result.pixels);
  return result;
}

std::unique_ptr<Picture> Picture::Load(const std::filesystem::path& file, std::string& error) {
  std::unique_ptr<Picture> picture(new Picture());
  picture->file_ = file;
  // The loaders start up here, once, so no two workers start them at the same moment.
  IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
  // Opened once, here, and only when it is a regular file; the worker reads it from this handle.
  auto opened = std::make_shared<StdioFile>(OpenRegularFile(file, error));
  if (!*opened) return nullptr;
  RWopsPtr source(SDL_RWFromFP(opened->get(), SDL_FALSE));
  if (!source) {
    error = SDL_GetError();
    return nullptr;
  }
  // The game's pictures are JPEG and PNG files, and nothing else is handed to a decoder: a
  // damaged file never reaches SDL2_image's readers of other formats (its SVG reader leaks on
  // some broken files).
  if (!IMG_isJPG(source.get()) && !IMG_isPNG(source.get())) {
    error = "neither a JPEG nor a PNG picture";
    return nullptr;
  }
  source.reset();
  picture->pending_ = DecodeThread::Get().Run<Decoded>([opened] { return Decode(**opened); });
  return picture;
}

Picture::~Picture() {
  // A decode still running finishes before its picture goes.
  if (pending_.valid()) pending_.wait();
}

bool Picture::Ready() {
  if (pending_.valid()) {
    Decoded decoded = pending_.get();
    if (!decoded.pixels) {
      std::fprintf(stderr, "kit: cannot load picture %s: %s\n", file_.c_str(),
                   decoded.error.c_str());
    } else if (!decoded.warning.empty()) {
      std::fprintf(stderr, "kit: picture %s is damaged: %s\n", file_.c_str(),
                   decoded.warning.c_str());
    }
    pixels_ = std::move(decoded.pixels);
    hasTransparency_ = decoded.hasTransparency;
  }
  return pixels_ != nullptr;
}

TexturePtr Picture::TextureOf(SDL_Renderer* renderer, SDL_Surface& pixels) const {
  // An opaque picture's texture has the frame's own format, so drawing it copies rows as they are;
  // its pixels are laid out alike, with the alpha byte unused.
  constexpr bool kFrameLayout = kPixelFormat == SDL_PIXELFORMAT_ARGB8888;  // little-endian
  const Uint32 format = hasTransparency_ || !kFrameLayout ? kPixelFormat : kFrameFormat;
  TexturePtr texture(
      SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, pixels.w, pixels.h));
  if (!texture || SDL_UpdateTexture(texture.get(), nullptr, pixels.pixels, pixels.pitch) != 0) {
    // A renderer without that format converts from the picture's own.
    texture.reset(SDL_CreateTextureFromSurface(renderer, &pixels));
  }
  return texture;
}

SurfacePtr Picture::PixelsAt(int width, int height) const {
  if (width == pixels_->w && height == pixels_->h) {
    return SurfacePtr(SDL_DuplicateSurface(pixels_.get()));
  }
  SurfacePtr small(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat));
  if (!small) return nullptr;
  // A box filter averages every source pixel under each target pixel; weighting by alpha keeps
  // the colour of see-through edges from bleeding in.
  const int ok = stbir_resize_uint8_generic(
      static_cast<const unsigned char*>(pixels_->pixels), pixels_->w, pixels_->h, pixels_->pitch,
      static_cast<unsigned char*>(small->pixels), width, height, small->pitch, 4, 3, 0,
      STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr);
  return ok ? std::move(small) : nullptr;
}

SDL_Texture* Picture::TextureFor(SDL_Renderer* renderer, int width, int height, Mirror mirror) {
  if (renderer != renderer_) {
    DropTextures();
    renderer_ = renderer;
  }
  // A picture drawn at its size or larger is scaled by the renderer; only smaller sizes are made.
  const bool fullSize = width >= pixels_->w && height >= pixels_->h;
  if (fullSize) {
    width = pixels_->w;
    height = pixels_->h;
  }
  for (const SizedTexture& sized : sized_) {
    if (sized.width == width && sized.height == height && sized.mirror == mirror) {
      return sized.texture.get();
    }
  }
  SurfacePtr pixels = PixelsAt(width, height);
  if (!pixels) return nullptr;
  MirrorPixels(*pixels, mirror);
  TexturePtr texture = TextureOf(renderer, *pixels);
  if (!texture) return nullptr;
  if (fullSize) SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  if (sized_.size() == kMaxSizes) sized_.erase(sized_.begin());
  sized_.push_back({width, height, mirror, std::move(texture)});
  return sized_.back().texture.get();
}

void Picture::Draw(SDL_Renderer* renderer, const SDL_Rect& dst, bool transparent, double degrees,
                   bool flip) {
  if (dst.w <= 0 || dst.h <= 0 || !Ready()) return;
  // A half turn is both mirrors: such a picture is made once, and drawn like an upright one.
  const bool halfTurn = degrees == 180.0;
  const bool upright = degrees == 0.0 || halfTurn;
  const Mirror mirror{upright && flip != halfTurn, halfTurn};
  SDL_Texture* texture = TextureFor(renderer, dst.w, dst.h, mirror);
  if (!texture) return;
  // A turn other than a right angle leaves corners around the picture that must stay untouched.
  const bool blend = (transparent && hasTransparency_) || !RightAngle(degrees);
  SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  if (upright) {
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
  } else {
    SDL_RenderCopyEx(renderer, texture, nullptr, &dst, degrees, nullptr,
                     flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }
}

void Picture::DropTextures() {
  sized_.clear();
  renderer_ = nullptr;
}

}  // namespace kit::sdl
