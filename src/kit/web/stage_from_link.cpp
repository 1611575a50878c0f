#include "kit/web/stage_from_link.h"

#include <optional>
#include <string>
#include <string_view>

#include "course/course.h"
#include "kit/web/page_boundary.h"
#include "run/run.h"
#include "scene/scene_state.h"
#include "solver/solve.h"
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

void StartLinkedStageFromColumn(std::optional<int> column) {
  if (givenStageFile == nullptr || !column || *column < 0) return;
  const int file = OpenReadFile(givenStageFile, 0);
  if (file == 0) return;
  ReadCourseFile(file);
  CloseReadFile(file);
  const solver::SolveResult result = solver::SolveCourse();
  solver::ColumnStart start = solver::StartAtColumn(result, *column);
  std::string said;
  if (!start.reached) {
    said = "The route never reaches column " + std::to_string(*column) + ": runs start at column " +
           std::to_string(start.furthestColumn) + ", the furthest it reaches.";
    start = solver::StartAtColumn(result, start.furthestColumn);
  } else {
    said = "Runs start where the solver's route reaches column " + std::to_string(*column) + ".";
  }
  givenStageMoment = start.moment;
  cageweb_say_from_column(said.c_str());
}

}  // namespace kit::web
