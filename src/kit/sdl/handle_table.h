// The game's image and font handles: one space of small positive integers, never reused, so a
// stale handle (released once already) can never name something newer.
#pragma once

#include <map>
#include <memory>
#include <variant>

#include "kit/sdl/picture.h"
#include "kit/sdl/text.h"

namespace kit::sdl {

class HandleTable {
 public:
  using Entry = std::variant<std::shared_ptr<Picture>, std::shared_ptr<const Font>>;

  int Add(Entry entry) {
    const int handle = next_++;
    entries_.emplace(handle, std::move(entry));
    return handle;
  }
  // The picture or font of `handle`, or nullptr when it names none.
  Picture* PictureAt(int handle) const { return Find<std::shared_ptr<Picture>>(handle); }
  const Font* FontAt(int handle) const { return Find<std::shared_ptr<const Font>>(handle); }
  // Takes the entry out; false when `handle` names nothing.
  bool Remove(int handle, Entry& removed) {
    auto it = entries_.find(handle);
    if (it == entries_.end()) return false;
    removed = std::move(it->second);
    entries_.erase(it);
    return true;
  }
  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  template <typename Ptr>
  auto Find(int handle) const -> decltype(std::declval<Ptr>().get()) {
    auto it = entries_.find(handle);
    if (it == entries_.end()) return nullptr;
    const Ptr* held = std::get_if<Ptr>(&it->second);
    return held ? held->get() : nullptr;
  }

  std::map<int, Entry> entries_;
  int next_ = 1;
};

}  // namespace kit::sdl
