// The decoded pictures behind the game's image handles. A file already loaded shares its pixels,
// and the last few pictures let go of stay decoded, because the game releases and loads the same
// pictures again on every scene change and every run.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "kit/sdl/picture.h"

namespace kit::sdl {

class ImageStore {
 public:
  // The picture of `file`; nullptr when it cannot be loaded (one line on stderr per file, and the
  // file is not read again).
  std::shared_ptr<Picture> Load(const std::filesystem::path& file);
  // Takes back a picture the game let go of.
  void Release(std::shared_ptr<Picture> picture);
  // Forgets the pictures kept for reuse; call before the renderer goes away.
  void Clear();
  // How many files have been decoded so far (reloads served from memory do not count).
  int DecodeCount() const { return decoded_; }

 private:
  static constexpr std::size_t kKeptPictures = 8;
  static constexpr std::size_t kKeptBytes = 96u << 20;

  void Keep(std::shared_ptr<Picture> picture);

  std::map<std::filesystem::path, std::weak_ptr<Picture>> loaded_;
  std::deque<std::shared_ptr<Picture>> kept_;  // released recently, newest first
  std::set<std::filesystem::path> failed_;     // said once on stderr, never tried again
  int decoded_ = 0;
};

}  // namespace kit::sdl
