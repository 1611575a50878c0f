// What the page asks of the kit's own code, so the page and the desktop share one rule each:
// where the game's picture goes in the page, and which page key is which kit key.
#include <emscripten/emscripten.h>

#include <string>

#include "kit/key_list.h"
#include "kit/web/page_boundary.h"
#include "kit/window_fit.h"

extern "C" {

// The placement for a page of this size in device pixels: x, y, width, height, sharp (0 or 1),
// valid until the next call.
EMSCRIPTEN_KEEPALIVE const int* cageweb_fit_window(int width, int height) {
  static int placement[5];
  const kit::GamePlacement fit = kit::FitGamePicture(width, height);
  placement[0] = fit.x;
  placement[1] = fit.y;
  placement[2] = fit.width;
  placement[3] = fit.height;
  placement[4] = fit.sharp ? 1 : 0;
  return placement;
}

// Every key browsers report, as "code=kit code" lines: "Escape=1\nDigit1=2\n...". Built by a
// loop over a table: the list written out as code made the largest function of the WebAssembly,
// compiled on the page's main thread when the page first asks for the table.
EMSCRIPTEN_KEEPALIVE const char* cageweb_key_table() {
  struct PageKey {
    const char* domCode;
    int code;
  };
  static constexpr PageKey kPageKeys[] = {
#define KIT_PAGE_KEY(code, sdlName, domCode) {domCode, code},
      KIT_KEYS(KIT_PAGE_KEY)
#undef KIT_PAGE_KEY
  };
  static const std::string table = [] {
    std::string lines;
    for (const PageKey& key : kPageKeys) {
      if (*key.domCode) lines += std::string(key.domCode) + "=" + std::to_string(key.code) + "\n";
    }
    return lines;
  }();
  return table.c_str();
}

}  // extern "C"
