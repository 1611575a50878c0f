// `index.html#stage=CODE`: the stage a link carries, given to the game to play from the title.
#pragma once

#include "kit/web/web_backend.h"

namespace kit::web {

// Decodes the page's stage link, if any, holds the stage in `backend` and names it in the game's
// givenStageFile. A damaged link is said on the page (the four stages play as ever).
void GiveLinkedStage(WebBackend& backend);

// With the game's kit installed: for a link with "&from=N", the given stage's runs start where
// the solver's route reaches column N (or the furthest column it reaches), said on the page.
void StartLinkedStageFromColumn();

}  // namespace kit::web
