/*
 * Turns a stage file into its link code and a code back into stage text. Encoding goes through the
 * loaded course, so the code describes the cells the game would see, not the file's raw bytes.
 */
#include "sim/link.h"

#include <cstdio>
#include <string>

#include "course/course.h"
#include "sim/run_driver.h"
#include "stage_link/stage_link.h"

namespace sim {

int PrintLinkCode(const std::filesystem::path& stageFile, std::ostream& out) {
  InstallQuietScriptedKit();
  std::string error;
  if (!LoadCourse(stageFile, error)) {
    std::fprintf(stderr, "cagerunner-sim: %s\n", error.c_str());
    return 2;
  }
  stage_link::Cells cells;
  for (int column = 0; column < kCourseColumns; ++column) {
    for (int cell = 0; cell < kCellsPerColumn; ++cell) {
      // The cells are flat, column after column; whatever is not a block becomes false.
      cells[column * kCellsPerColumn + cell] = courseCode[column][cell] == kBlockCode;
    }
  }
  out << stage_link::Encode(cells) << "\n";
  return 0;
}

int PrintUnlinkedStage(std::string_view code, std::ostream& out) {
  std::string error;
  const auto cells = stage_link::Decode(code, error);
  if (!cells) {
    std::fprintf(stderr, "cagerunner-sim: %s\n", error.c_str());
    return 2;
  }
  out << stage_link::StageText(*cells);
  return 0;
}

}  // namespace sim
