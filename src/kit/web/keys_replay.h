// Keys replay for the page's test hook (see keys_replay.cpp).
#pragma once

#include <memory>

#include "kit/backend.h"
#include "kit/web/page_address.h"

namespace kit::web {

struct ReplayChoice {
  std::unique_ptr<Backend> backend;  // the backend to play on; null when the script is bad
  bool replaying;
  bool ok;
};

// Wraps `backend` in a keys replay when the page's address asks for one.
ReplayChoice WrapForReplay(std::unique_ptr<Backend> backend, const PageAddress& address);
// Prints the closing "exit,CODE" of a replay.
void FinishReplay(const ReplayChoice& choice, int code);

}  // namespace kit::web
