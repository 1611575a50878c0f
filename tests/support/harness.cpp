/*
 * Runs the programs as child processes and turns their output into values that tests can compare.
 * RunCommand does the running through the shell; Play, SolvedSpaceFrames and TraceEndWithoutInput
 * build command lines for it, and FramesUntilLost reads its number from the trace. Output, scripts
 * and other test files go into folders from ScratchDir, which share one root per process. The
 * picture functions stand apart: LoadPicture brings a file into the one pixel format that PixelAt
 * can read.
 */
#include "harness.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "kit/script/frame_range.h"

namespace e2e {

namespace {

// Inside single quotes the shell expands nothing. A quote in the text closes the string, adds an
// escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ProcessResult RunCommand(const std::vector<std::string>& command) {
  fs::path scratch = ScratchDir("run");
  std::string line;
  for (const auto& arg : command) line += Quote(arg) + " ";
  // Empty input keeps the program from waiting on a terminal. Output goes to two files, so stdout
  // and stderr stay apart.
  line += "</dev/null >" + Quote(scratch / "out") + " 2>" + Quote(scratch / "err");
  int raw = std::system(line.c_str());

  ProcessResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::istringstream out(ReadAll(scratch / "out"));
  for (std::string l; std::getline(out, l);) result.lines.push_back(l);
  result.errors = ReadAll(scratch / "err");
  return result;
}

ProcessResult Play(const std::string& keysScript, const std::vector<std::string>& args) {
  fs::path script = ScratchDir("keys") / "keys.txt";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the program reads it.
  std::ofstream(script) << keysScript;
  std::vector<std::string> command = {CAGE_SIM, "play", script.string()};
  command.insert(command.end(), args.begin(), args.end());
  return RunCommand(command);
}

std::set<int> SolvedSpaceFrames(const fs::path& stageFile) {
  ProcessResult solved = RunCommand({CAGE_SIM, "solve", stageFile.string()});
  // A failed solve gives the same empty set as a solution without a jump.
  if (solved.status != 0) return {};
  // The script is lines of single frames and ranges, comments aside.
  std::set<int> frames;
  for (const auto& line : solved.lines) {
    std::string_view rest = line;
    kit::script::FrameRange range;
    if (line.empty() || line[0] == '#' || !kit::script::TakeFrameRange(rest, range)) continue;
    // Both ends belong to the range: from 12 to 14 adds 12, 13 and 14.
    for (int frame = range.from; frame <= range.to; ++frame) frames.insert(frame);
  }
  return frames;
}

std::string TraceEndWithoutInput(const fs::path& stageFile) {
  ProcessResult trace = RunCommand({CAGE_SIM, "trace", stageFile.string()});
  return trace.lines.empty() ? "" : trace.lines.back();
}

std::string SceneLine(int frame, const std::string& scene) {
  return std::to_string(frame) + "," + scene;
}

int FramesUntilLost(int stage) {
  std::string end = TraceEndWithoutInput(StageFile(stage));
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(end.rfind("end,gameover,", 0), 0u) << "stage " << stage << " ends " << end;
  return std::atoi(end.c_str() + std::string("end,gameover,").size());
}

std::vector<Stats> StatsLines(const std::string& errors) {
  std::vector<Stats> found;
  std::istringstream in(errors);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, ',');) fields.push_back(field);
    // Other messages on stderr are passed over; only lines of seven fields that begin with "stats"
    // count.
    if (fields.size() != 7 || fields[0] != "stats") continue;
    found.push_back({std::atoi(fields[1].c_str()), fields[2], std::atol(fields[3].c_str()),
                     std::atol(fields[4].c_str()), std::atoi(fields[5].c_str()),
                     std::atoi(fields[6].c_str())});
  }
  return found;
}

fs::path DataDir() {
  const char* other = std::getenv("CAGE_E2E_DATA");  // to try data that is not yet shipped
  return other ? other : CAGE_DATA_DIR;
}

fs::path StageFile(int stage) {
  return DataDir() / "ステージ" / ("Stage" + std::to_string(stage) + ".txt");
}

fs::path ScratchDir(const std::string& name) {
  // Every folder lives under one per process, removed at exit.
  static const fs::path root = [] {
    fs::path dir = fs::temp_directory_path() / ("cagerunner-test-" + std::to_string(getpid()));
    // Process numbers are reused, so a folder left by an earlier process may already bear this
    // name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The path is built again because atexit takes a plain function, which cannot capture, and
    // because root is destroyed before this handler runs.
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(fs::temp_directory_path() / ("cagerunner-test-" + std::to_string(getpid())),
                     ignored);
    });
    return dir;
  }();
  static int counter = 0;
  // The counter is shared by all names, so "keys" and then "run" give keys-0 and run-1, and a
  // repeated name still gets a new folder.
  fs::path dir = root / (name + "-" + std::to_string(counter++));
  fs::create_directories(dir);
  return dir;
}

fs::path WriteScratchFile(const std::string& folder, const std::string& name,
                          const std::string& bytes) {
  const fs::path path = ScratchDir(folder) / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Null if either the loading or the conversion fails, so callers must test the result before
// reading pixels.
Surface LoadPicture(const fs::path& file) {
  Surface loaded(IMG_Load(file.c_str()));
  if (!loaded) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// Needs a surface in the format LoadPicture returns and a point inside it; nothing is checked
// here. Rows are found by pitch, as they may be padded. The value 0xFF336699 gives 51, 102, 153.
Rgb PixelAt(const SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
  return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}

// Compares each channel by itself, limit included: 10 and 15 are near at tolerance 5, not at 4.
bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// The right and bottom edges are excluded, and the area must lie wholly within the surface.
int CountNear(const SDL_Surface* s, SDL_Rect area, Rgb colour, int tolerance) {
  int count = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x)
      count += Near(PixelAt(s, x, y), colour, tolerance);
  }
  return count;
}

}  // namespace e2e
