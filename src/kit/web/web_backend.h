// The browser backend: a 640 x 480 canvas fitted to the page, keys from the keyboard and touch,
// gamepads, pictures decoded by the browser, text in the shipped web fonts, music through a
// SoundFont synthesiser. The page side lives in web/game/ (ES modules), every call between them
// listed in page_boundary.h; calls that wait for the browser (frames, downloads) suspend the game
// through Asyncify, so the game's own loops stay as they are.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/web/web_pads.h"

namespace kit::web {

class WebBackend : public Backend {
 public:
  WebBackend() = default;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  KIT_OPERATIONS(KIT_DECLARE_OVERRIDE)
  // The canvas keeps its pixels.
  bool CanKeepLastPicture() const override { return true; }
  int PresentLastPicture() override;
  int LiveHandleCount() const override;
  // A file held in memory: opening `path` reads `bytes` (a stage from the page's link).
  void AddMemoryFile(const std::string& path, std::string bytes) {
    memoryFiles_[path] = std::move(bytes);
  }
  int OpenFileCount() const override;

 private:
  int Present(bool unchanged);

  struct OpenFile {
    std::vector<char> bytes;
    std::size_t next = 0;
  };
  std::map<int, OpenFile> files_;
  std::map<std::string, std::string> memoryFiles_;
  WebPads pads_;
  int nextFile_ = 1;
};

}  // namespace kit::web
