// What the page's address asks of the game, handed in once as main's arguments by the page
// (web/game/params.js): a stage link (and the column to play it from), or a keys script to replay
// (the test hook).
#pragma once

#include <optional>
#include <string>

namespace kit::web {

struct PageAddress {
  std::optional<std::string> stageCode;   // --stage=CODE: the text after "#stage="
  std::optional<int> fromColumn;          // --from=N: play the linked stage from column N
  std::optional<std::string> keysScript;  // --keys=TEXT: a keys script's text
  bool keysUnreadable = false;            // --keys-unreadable: the script could not be fetched
  int closeAt = 0;                        // --close-at=N: the frame after which the window closes
  bool sceneLines = false;                // --lines: print scene lines from the page's own input
};

// Reads main's arguments; an argument it does not know is left out with a warning on stderr.
PageAddress ReadPageAddress(int argc, char** argv);

}  // namespace kit::web
