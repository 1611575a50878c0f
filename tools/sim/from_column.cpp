/*
 * Lets a stage start from a chosen column. ParseColumn checks the option's text;
 * StartGivenStageAtColumn solves the loaded course and stores the moment its route reaches that
 * column in the globals a stage start uses.
 */
#include "sim/from_column.h"

#include <charconv>

#include "course/course.h"
#include "run/run.h"
#include "shell/shell.h"
#include "solver/solve.h"

namespace sim {

std::optional<int> ParseColumn(const std::string& text, std::string& error) {
  int column = -1;
  auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), column);
  // from_chars stops at the first character that does not fit, so "12x" is caught by comparing
  // `end`, while "-1" parses and needs the range check.
  if (text.empty() || failure != std::errc() || end != text.data() + text.size() || column < 0 ||
      column >= kCourseColumns) {
    error = "--from-column takes a course column 0-" + std::to_string(kCourseColumns - 1) +
            ", not \"" + text + "\"";
    return std::nullopt;
  }
  return column;
}

std::optional<int> StartGivenStageAtColumn(int column, std::string& error) {
  const solver::SolveResult result = solver::SolveCourse();
  const solver::ColumnStart start = solver::StartAtColumn(result, column);
  if (!start.reached) {
    error = std::string("the route ") + (result.cleared ? "that clears the stage" : "furthest") +
            " never reaches column " + std::to_string(column) +
            "; the furthest it reaches is column " + std::to_string(start.furthestColumn);
    return std::nullopt;
  }
  // Set only on success, so a failed request leaves the stage's start as it was.
  givenStageMoment = start.moment;
  playingGivenStage = true;
  return start.moment.frame;
}

}  // namespace sim
