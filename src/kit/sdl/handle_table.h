// The game's image and font handles: one space of small positive integers, never reused, so a
// stale handle (released once already) can never name something newer.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "kit/sdl/picture.h"
#include "kit/sdl/text.h"

namespace kit::sdl {

class HandleTable {
 public:
  using Entry = std::variant<std::shared_ptr<Picture>, std::shared_ptr<const Font>>;

  // Handles only grow, so the entries stay sorted by handle as they are appended. The game makes
  // and releases fonts in every frame: a flat table reuses its room and allocates nothing then.
  int Add(Entry entry) {
    const int handle = next_++;
    entries_.emplace_back(handle, std::move(entry));
    return handle;
  }
  // The picture or font of `handle`, or nullptr when it names none.
  Picture* PictureAt(int handle) const { return Find<std::shared_ptr<Picture>>(handle); }
  const Font* FontAt(int handle) const { return Find<std::shared_ptr<const Font>>(handle); }
  // Takes the entry out; false when `handle` names nothing.
  bool Remove(int handle, Entry& removed) {
    auto it = Position(handle);
    if (it == entries_.end()) return false;
    removed = std::move(it->second);
    entries_.erase(it);
    return true;
  }
  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  using Entries = std::vector<std::pair<int, Entry>>;

  Entries::const_iterator Position(int handle) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), handle,
                               [](const auto& entry, int h) { return entry.first < h; });
    return it != entries_.end() && it->first == handle ? it : entries_.end();
  }
  Entries::iterator Position(int handle) {
    auto it = std::as_const(*this).Position(handle);
    return entries_.begin() + (it - entries_.cbegin());
  }
  template <typename Ptr>
  auto Find(int handle) const -> decltype(std::declval<Ptr>().get()) {
    auto it = Position(handle);
    if (it == entries_.end()) return nullptr;
    const Ptr* held = std::get_if<Ptr>(&it->second);
    return held ? held->get() : nullptr;
  }

  Entries entries_;
  int next_ = 1;
};

}  // namespace kit::sdl
