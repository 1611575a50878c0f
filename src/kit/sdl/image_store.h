// The decoded pictures behind the game's image handles. A file already loaded shares its pixels,
// and the last few pictures let go of stay decoded, because the game releases and loads the same
// pictures again on every scene change and every run.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "kit/sdl/picture.h"

namespace kit::sdl {

class ImageStore {
 public:
  // The picture of `file`; nullptr when it cannot be loaded (one line on stderr). A file that
  // failed is tried again once it has changed (appeared, been replaced or written), and refused
  // without a word while it stays as it was.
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

  // What tells one version of a file from another without reading it.
  struct FileVersion {
    bool exists = false;
    unsigned long device = 0, inode = 0;
    long long size = 0, modifiedNs = 0, changedNs = 0;
    bool operator==(const FileVersion&) const = default;
  };
  static FileVersion VersionOf(const std::filesystem::path& file);

  void Keep(std::shared_ptr<Picture> picture);

  std::map<std::filesystem::path, std::weak_ptr<Picture>> loaded_;
  std::deque<std::shared_ptr<Picture>> kept_;  // released recently, newest first
  // Files that failed, said once on stderr, as they were then.
  std::map<std::filesystem::path, FileVersion> failed_;
  int decoded_ = 0;
};

}  // namespace kit::sdl
