#include "kit/sdl/image_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace kit::sdl {

std::shared_ptr<Picture> ImageStore::Load(const std::filesystem::path& file) {
  const std::filesystem::path key = file.lexically_normal();
  if (auto it = loaded_.find(key); it != loaded_.end()) {
    if (std::shared_ptr<Picture> picture = it->second.lock()) {
      std::erase(kept_, picture);
      return picture;
    }
  }
  // A file that could not be loaded is not tried again while it stays as it was: the game asks
  // for its pictures on every scene change and every run, and each try would fail and say so
  // again. Looking at it costs a stat, which never waits, whatever the file is.
  if (auto failed = failed_.find(key); failed != failed_.end()) {
    if (failed->second == VersionOf(key)) return nullptr;
    failed_.erase(failed);
  }
  const FileVersion version = VersionOf(key);
  std::string error;
  std::shared_ptr<Picture> picture = Picture::Load(file, error);
  if (!picture) {
    failed_[key] = version;
    std::fprintf(stderr, "kit: cannot load picture %s: %s\n", file.c_str(), error.c_str());
    return nullptr;
  }
  ++decoded_;
  std::erase_if(loaded_, [](const auto& entry) { return entry.second.expired(); });
  loaded_[key] = picture;
  return picture;
}

void ImageStore::Release(std::shared_ptr<Picture> picture) {
  // Only the last holder's release makes a picture unused; others still hold it. A picture whose
  // decoding failed (and said so) is not kept but remembered as failed.
  if (!picture || picture.use_count() > 1) return;
  if (picture->Ready()) {
    Keep(std::move(picture));
  } else {
    const std::filesystem::path key = picture->File().lexically_normal();
    failed_[key] = VersionOf(key);
  }
}

ImageStore::FileVersion ImageStore::VersionOf(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {};
  auto ns = [](const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; };
  return {true,
          static_cast<unsigned long>(info.st_dev),
          static_cast<unsigned long>(info.st_ino),
          static_cast<long long>(info.st_size),
          ns(info.st_mtim),
          ns(info.st_ctim)};
}

void ImageStore::Keep(std::shared_ptr<Picture> picture) {
  kept_.push_front(std::move(picture));
  std::size_t bytes = 0;
  std::size_t count = 0;
  auto it = kept_.begin();
  for (; it != kept_.end(); ++it) {
    bytes += (*it)->Bytes();
    if (++count > kKeptPictures || (count > 1 && bytes > kKeptBytes)) break;
  }
  kept_.erase(it, kept_.end());
}

void ImageStore::Clear() {
  kept_.clear();
  loaded_.clear();
}

}  // namespace kit::sdl
