#include "kit/web/stage_from_link.h"

#include <cstdlib>
#include <string>

#include "course/course.h"
#include "run/run.h"
#include "shell/shell.h"
#include "solver/solve.h"
#include "stage_link/stage_link.h"

// The page's side (stage_link_library.js).
extern "C" {
// The text after "stage=" in the page's fragment (at most `longest` + 1 characters, so a longer
// one is still refused as too long), or null. Freed by the caller.
char* cageweb_stage_code(int longest);
// Says on the page, as text, that the link is damaged and why.
void cageweb_say_link_damaged(const char* why);
// The column of "from=N" beside the stage, or -1.
int cageweb_stage_from_column();
// Says on the page, as text, where the run from a column starts.
void cageweb_say_from_column(const char* what);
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

void StartLinkedStageFromColumn() {
  const int column = cageweb_stage_from_column();
  if (givenStageFile == nullptr || column < 0) return;
  const int file = OpenReadFile(givenStageFile, 0);
  if (file == 0) return;
  ReadCourseFile(file);
  CloseReadFile(file);
  const solver::SolveResult result = solver::SolveCourse();
  solver::ColumnStart start = solver::StartAtColumn(result, column);
  std::string said;
  if (!start.reached) {
    said = "The route never reaches column " + std::to_string(column) + ": runs start at column " +
           std::to_string(start.furthestColumn) + ", the furthest it reaches.";
    start = solver::StartAtColumn(result, start.furthestColumn);
  } else {
    said = "Runs start where the solver's route reaches column " + std::to_string(column) + ".";
  }
  givenStageMoment = start.moment;
  cageweb_say_from_column(said.c_str());
}

}  // namespace kit::web
