#include "kit/web/stage_from_link.h"

#include <optional>
#include <string>
#include <string_view>

#include "kit/web/page_boundary.h"
#include "shell/shell.h"
#include "stage_link/stage_link.h"

namespace {

constexpr char kLinkedStagePath[] = "#stage";

}  // namespace

namespace kit::web {

void GiveLinkedStage(WebBackend& backend, const std::optional<std::string>& code) {
  if (!code) return;
  // At most one character past the longest code, so a longer one is still refused as too long
  // without copying whatever length an address carries.
  std::string error;
  const auto cells =
      stage_link::Decode(std::string_view(*code).substr(0, stage_link::kMaxCodeChars + 1), error);
  if (!cells) {
    cageweb_say_link_damaged(error.c_str());
    return;
  }
  backend.AddMemoryFile(kLinkedStagePath, stage_link::StageText(*cells));
  givenStageFile = kLinkedStagePath;
}

}  // namespace kit::web
