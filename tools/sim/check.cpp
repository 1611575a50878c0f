/*
 * Reports on a stage file in two passes and sums them up in the exit status. The first pass reads
 * the raw bytes for size and stray characters; the second loads the file as the game's course and
 * has the solver look for a way through. The solver takes no argument and works on the loaded
 * course, so the load has to come first. An unreadable file ends the report early with status 2.
 */
#include "sim/check.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "course/course.h"
#include "sim/run_driver.h"
#include "sim/text_file.h"
#include "solver/solve.h"

namespace sim {
namespace {

// 300 columns of 30 cells make 9000 bytes, one byte for each cell, column after column.
constexpr size_t kStageBytes = kCourseColumns * kCellsPerColumn;
// Applies to line breaks and to other characters separately, so up to 40 lines can be listed.
constexpr int kListedAtMost = 20;

// Turns a zero-based offset into a position in the course: byte 61 is column 2, cell 1, as 61 = 2
// * 30 + 1.
std::string Where(size_t offset) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "byte %zu (column %zu, cell %zu)", offset,
                offset / kCellsPerColumn, offset % kCellsPerColumn);
  return buf;
}

}  // namespace

int CheckStageFile(const std::filesystem::path& stageFile, std::ostream& out) {
  std::string error;
  if (!IsRegularFile(stageFile, error)) {
    out << error << "\n";
    return 2;
  }
  std::ifstream in(stageFile, std::ios::binary);
  if (!in) {
    out << "cannot open " << stageFile.string() << "\n";
    return 2;
  }
  // Only the first kStageBytes bytes are cells; the rest is only counted.
  std::vector<char> bytes(kStageBytes);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A short file fills only part of the buffer. Trimming it to what was read keeps the zero bytes
  // left over from being reported as stray characters.
  bytes.resize(static_cast<size_t>(in.gcount()));
  std::error_code sizeError;
  const auto fileSize = std::filesystem::file_size(stageFile, sizeError);
  const size_t size = sizeError ? bytes.size() : static_cast<size_t>(fileSize);

  bool wellFormed = size == kStageBytes;
  out << "size: " << size << " bytes"
      << (size == kStageBytes ? "" : " (a stage is " + std::to_string(kStageBytes) + ")") << "\n";
  if (size > kStageBytes) {
    out << "  bytes after the " << kStageBytes << "th are ignored by the game\n";
  }
  if (size < kStageBytes) out << "  the missing cells are open space\n";

  int lineBreaks = 0;
  int others = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '0' || c == '1') continue;
    wellFormed = false;
    bool lineBreak = c == '\r' || c == '\n';
    // The reference picks the counter to raise. It goes on counting past the listing limit, so the
    // totals printed below are complete.
    int& count = lineBreak ? lineBreaks : others;
    if (++count <= kListedAtMost) {
      char what[48];
      if (lineBreak) {
        std::snprintf(what, sizeof what, "line break %s", c == '\r' ? "CR" : "LF");
      } else if (c >= 0x20 && c < 0x7f) {
        std::snprintf(what, sizeof what, "character '%c'", c);
      } else {
        std::snprintf(what, sizeof what, "byte 0x%02X", c);
      }
      out << "  " << what << " at " << Where(i) << "\n";
    }
  }
  out << "line breaks: " << lineBreaks
      << (lineBreaks ? " (each takes a cell and shifts the rest of the course)" : "") << "\n";
  out << "other characters: " << others << (others ? " (open space; not \"0\" or \"1\")" : "")
      << "\n";

  InstallQuietScriptedKit();
  if (!LoadCourse(stageFile, error)) {
    out << error << "\n";
    return 2;
  }
  solver::SolveResult solved = solver::SolveCourse();
  if (solved.cleared) {
    out << "clearable: yes (" << solved.spaceFrames.size() << " frames of Space)\n"
        << "  the tightest jump can start on " << solved.tightestWindow
        << (solved.tightestWindow == 1 ? " frame\n" : " frames\n");
  } else {
    out << "clearable: no; " << solver::DescribeFailure(solved) << "\n"
        << "  the furthest attempt ends at column " << solved.endColumn << "\n";
  }
  // A stage that can be cleared still gives 1 if its form is off: 9000 good cells and a final line
  // break make 9001 bytes.
  return wellFormed && solved.cleared ? 0 : 1;
}

}  // namespace sim
