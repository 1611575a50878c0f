#include "kit/web/web_pads.h"

#include <utility>

#include "kit/web/page_boundary.h"

namespace kit::web {
namespace {

// The browser's standard gamepad layout: button indexes and the left stick's vertical axis.
constexpr std::pair<int, PadState::Button> kStandardButtons[] = {
    {0, PadState::Button::kSouth},
    {9, PadState::Button::kStart},
    {12, PadState::Button::kDpadUp},
    {13, PadState::Button::kDpadDown},
};
// Four pads at most, as browsers report them.
constexpr int kMostPads = 4;

}  // namespace

void WebPads::Poll() {
  PadReading readings[kMostPads];
  const int count = cageweb_read_pads(readings, kMostPads);
  pads_.resize(kMostPads);
  keys_.reset();
  for (int i = 0; i < kMostPads; ++i) {
    std::optional<PadState>& pad = pads_[i];
    if (i >= count || !readings[i].connected) {
      pad.reset();
      continue;
    }
    if (!pad) pad.emplace();
    pad->NewFrame();
    for (const auto& [index, button] : kStandardButtons) {
      pad->OnButton(button, (readings[i].buttons >> index) & 1);
    }
    pad->OnStickY(readings[i].stickY);
    pad->AddKeys(keys_);
  }
}

void WebPads::AddKeys(char* keys256) const {
  for (int code = 0; code < 256; ++code) {
    if (keys_.test(code)) keys256[code] = 1;
  }
}

}  // namespace kit::web
