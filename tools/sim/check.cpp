#include "sim/check.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "course/course.h"
#include "sim/run_driver.h"
#include "sim/solve.h"

namespace sim {
namespace {

constexpr size_t kStageBytes = kCourseColumns * kCellsPerColumn;
constexpr int kListedAtMost = 20;

std::string Where(size_t offset) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "byte %zu (column %zu, cell %zu)", offset, offset / 30,
                offset % 30);
  return buf;
}

}  // namespace

int CheckStageFile(const std::filesystem::path& stageFile, std::ostream& out) {
  std::ifstream in(stageFile, std::ios::binary);
  if (!in) {
    out << "cannot open " << stageFile.string() << "\n";
    return 2;
  }
  // Only the first 9000 bytes are cells; read a little past them to report the size.
  std::vector<char> bytes;
  char buffer[4096];
  size_t size = 0;
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    size_t got = static_cast<size_t>(in.gcount());
    if (bytes.size() < kStageBytes) {
      bytes.insert(bytes.end(), buffer, buffer + std::min(got, kStageBytes - bytes.size()));
    }
    size += got;
  }

  bool wellFormed = size == kStageBytes;
  out << "size: " << size << " bytes" << (size == kStageBytes ? "" : " (a stage is 9000)") << "\n";
  if (size > kStageBytes) out << "  bytes after the 9000th are ignored by the game\n";
  if (size < kStageBytes) out << "  the missing cells are open space\n";

  int lineBreaks = 0;
  int others = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '0' || c == '1') continue;
    wellFormed = false;
    bool lineBreak = c == '\r' || c == '\n';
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

  std::string error;
  InstallQuietScriptedKit();
  if (!LoadCourse(stageFile, error)) {
    out << error << "\n";
    return 2;
  }
  SolveResult solved = SolveCourse();
  if (solved.cleared) {
    out << "clearable: yes (" << solved.spaceFrames.size() << " frames of Space)\n";
  } else {
    out << "clearable: no; " << DescribeFailure(solved) << "\n";
  }
  return wellFormed && solved.cleared ? 0 : 1;
}

}  // namespace sim
