#include "kit/web/stage_from_link.h"

#include <cstdlib>
#include <string>

#include "shell/shell.h"
#include "stage_link/stage_link.h"

// The page's side (stage_link_library.js).
extern "C" {
// The text after "stage=" in the page's fragment (at most `longest` + 1 characters, so a longer
// one is still refused as too long), or null. Freed by the caller.
char* cageweb_stage_code(int longest);
// Says on the page, as text, that the link is damaged and why.
void cageweb_say_link_damaged(const char* why);
}

namespace {

constexpr char kLinkedStagePath[] = "#stage";

}  // namespace

namespace kit::web {

void GiveLinkedStage(WebBackend& backend) {
  char* code = cageweb_stage_code(static_cast<int>(stage_link::kMaxCodeChars));
  if (code == nullptr) return;
  std::string error;
  const auto cells = stage_link::Decode(code, error);
  std::free(code);
  if (!cells) {
    cageweb_say_link_damaged(error.c_str());
    return;
  }
  backend.AddMemoryFile(kLinkedStagePath, stage_link::StageText(*cells));
  givenStageFile = kLinkedStagePath;
}

}  // namespace kit::web
