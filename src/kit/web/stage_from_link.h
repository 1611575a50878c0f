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

// With the game's kit installed: for a linked stage played from `column` (the address's
// "&from=N"), the given stage's runs start where the solver's route reaches that column (or the
// furthest column it reaches), said on the page.
void StartLinkedStageFromColumn(std::optional<int> column);

}  // namespace kit::web
