// Prints, as JSON, every picture the game's menus draw at a size of their own choosing (stretched),
// with that size, from the game's own screens drawn on a backend that only records: the site's
// build prepares those pictures at that size (web/tools/prepare_pictures), so the page neither
// downloads the full picture nor downscales it while the player waits. Built with Emscripten and
// run by node at build time, as the game's facts are (game_facts.cpp).
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "editor/memory_backend.h"
#include "screens/screens.h"
#include "shell/shell.h"

namespace {

struct Stretched {
  std::string picture;
  int width;
  int height;
  bool operator<(const Stretched& other) const {
    return std::tie(picture, width, height) < std::tie(other.picture, other.width, other.height);
  }
};

// Pictures are handles numbered by their loading; stretched draws of them are kept.
class DrawRecorder final : public editor::QuietBackend {
 public:
  int LoadImage(const char* path, int /*mode*/) override {
    paths_.emplace_back(path);
    return static_cast<int>(paths_.size());
  }
  int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int /*transparent*/) override {
    if (image < 1 || image > static_cast<int>(paths_.size())) return -1;
    drawn_.insert({paths_[image - 1], x2 - x1, y2 - y1});
    return 0;
  }
  const std::set<Stretched>& Drawn() const { return drawn_; }

 private:
  std::vector<std::string> paths_;
  std::set<Stretched> drawn_;
};

// Every menu screen, as the shell draws it.
const struct {
  SceneId scene;
  void (*draw)();
} kMenus[] = {{SceneTitle, DrawTitle},
              {SceneStageSelect, DrawStageSelect},
              {SceneGameOver, DrawGameOverMenu},
              {SceneStageClear, DrawStageClear}};

}  // namespace

int main() {
  kit::SetBackend(std::make_unique<DrawRecorder>());
  for (const auto& menu : kMenus) {
    currentScene = menu.scene;
    LoadSceneImages();
    menu.draw();
    ReleaseSceneImages();
  }
  std::string list;
  for (const Stretched& drawn : kit::CurrentBackendAs<DrawRecorder>()->Drawn()) {
    list += std::string(list.empty() ? "" : ",\n") + "  {\"picture\": \"" + drawn.picture +
            "\", \"width\": " + std::to_string(drawn.width) +
            ", \"height\": " + std::to_string(drawn.height) + "}";
  }
  std::printf("[\n%s\n]\n", list.c_str());
  kit::SetBackend(nullptr);
  return 0;
}
