// `index.html#stage=CODE`: the stage a link carries, given to the game to play from the title.
#pragma once

#include <optional>
#include <string>

#include "kit/web/web_backend.h"

namespace kit::web {

// Decodes the page's stage link `code` (the text after "#stage="), if any, holds the stage in
// `backend` and names it in the game's givenStageFile. A damaged link is said on the page (the
// four stages play as ever).
void GiveLinkedStage(WebBackend& backend, const std::optional<std::string>& code);

}  // namespace kit::web
