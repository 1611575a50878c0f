#include "kit/web/stage_from_link.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <string>
#include <string_view>

#include "course/course.h"
#include "kit/web/page_boundary.h"
#include "run/run.h"
#include "scene/scene_state.h"
#include "screens/screens.h"
#include "solver/solve.h"
#include "stage_link/stage_link.h"

namespace {

constexpr char kLinkedStagePath[] = "#stage";

// The backend that holds linked stages: the one of the address, and those the editor gives later.
kit::web::WebBackend* stageHolder = nullptr;

std::string ReachesColumn(int column) {
  return "Runs start where the solver's route reaches column " + std::to_string(column) + ".";
}

// Whether `frame` run frames can be played before the course ends (a later moment would scroll
// the course past its last column). Lays the course out afresh, as every run start does.
bool InRunPhase(int frame) {
  ResetRun();
  for (int played = 0; played < frame; ++played) {
    if (MoveCourse() == -1) return false;
  }
  return frame >= 0;
}

// Decodes a stage link's code, holds the stage in `backend` and names it in the game's
// givenStageFile; a damaged code is said on the page.
void GiveStageCode(kit::web::WebBackend& backend, std::string_view code) {
  // At most one character past the longest code, so a longer one is still refused as too long
  // without copying whatever length an address carries.
  std::string error;
  const auto cells = stage_link::Decode(code.substr(0, stage_link::kMaxCodeChars + 1), error);
  if (!cells) {
    cageweb_say_link_damaged(error.c_str());
    return;
  }
  backend.AddMemoryFile(kLinkedStagePath, stage_link::StageText(*cells));
  givenStageFile = kLinkedStagePath;
}

}  // namespace

namespace kit::web {

void GiveLinkedStage(WebBackend& backend, const std::optional<std::string>& code) {
  stageHolder = &backend;
  // Apart, so that a page without a link never runs the decoder: the browser compiles the game's
  // code function by function as it first runs, on the page's thread.
  if (code) GiveStageCode(backend, *code);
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
    said = ReachesColumn(*column);
  }
  givenStageMoment = start.moment;
  cageweb_say_from_column(said.c_str());
}

}  // namespace kit::web

// The page's export for the editor's Play from here (see page_boundary.h): the game waits at its
// title in a frame the editor loaded beforehand, so the run starts at once instead of after the
// whole game page has loaded and its solver has searched the stage again.
extern "C" EMSCRIPTEN_KEEPALIVE int cageweb_play_from_column(const char* code, int column,
                                                             int frame, int x, int y, int speedY,
                                                             int landing) {
  if (stageHolder == nullptr || currentScene != SceneTitle || nextScene != SceneNone) return 0;
  if (!InRunPhase(frame)) return 0;
  givenStageFile = nullptr;
  GiveStageCode(*stageHolder, code);
  if (givenStageFile == nullptr) return 0;  // a damaged code, said on the page
  givenStageMoment = RunMoment{frame, x, y, speedY, landing != 0 ? 1 : 0};
  cageweb_say_from_column(ReachesColumn(column).c_str());
  StartGivenStage();
  return 1;
}
