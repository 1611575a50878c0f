// The stage editor's WebAssembly: the game's stage reader, run code and solver, and the stage link
// codec, called by the editor's worker and page. Every call is synchronous; texts returned stay
// valid until the next call.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <string_view>

#include "course/course.h"
#include "editor/memory_backend.h"
#include "kit/web/page_boundary.h"
#include "run/run.h"
#include "solver/solve.h"
#include "stage_link/stage_link.h"

namespace {

std::string answer;

// The game's code draws as it runs; a quiet backend takes the calls and holds the stage's bytes.
editor::MemoryStageBackend& Kit() {
  static editor::MemoryStageBackend* backend = [] {
    auto owned = std::make_unique<editor::MemoryStageBackend>();
    editor::MemoryStageBackend* raw = owned.get();
    kit::SetBackend(std::move(owned));
    return raw;
  }();
  return *backend;
}

solver::Search& TheSearch() {
  Kit();
  static solver::Search search;
  return search;
}

// The verdict of the last search that finished, worked out once per change of its frames (the
// jumps' windows walk many of them): asked again after an edit that changed nothing reachable, and
// by every Play from a column.
const solver::SolveResult& TheResult() {
  static int revision = -1;
  static solver::SolveResult result;
  if (revision != TheSearch().Revision()) {
    result = TheSearch().Result();
    revision = TheSearch().Revision();
  }
  return result;
}

// The bytes read as a stage start reads its file, with the game's reader.
bool LoadStage(const char* bytes, int size) {
  Kit().SetStage(std::string(bytes, static_cast<size_t>(size)));
  const int handle = OpenReadFile("stage", 0);
  if (handle == 0) return false;
  ReadCourseFile(handle);
  CloseReadFile(handle);
  return true;
}

stage_link::Cells LoadedCells() {
  stage_link::Cells cells;
  for (int column = 0; column < kCourseColumns; ++column) {
    for (int cell = 0; cell < kCellsPerColumn; ++cell) {
      cells[column * kCellsPerColumn + cell] = courseCode[column][cell] == kBlockCode;
    }
  }
  return cells;
}

void AppendNumber(std::string& out, long value) {
  out += std::to_string(value);
  out += ',';
}

// A verdict as the page reads it; `more` is added inside the object.
std::string VerdictJson(const solver::SolveResult& result, const std::string& more) {
  std::string json = "{\"cleared\":" + std::string(result.cleared ? "true" : "false");
  json += ",\"jumps\":" + std::to_string(result.jumpWindows.size());
  json += ",\"tightestWindow\":" + std::to_string(result.tightestWindow);
  json += ",\"furthestFrame\":" + std::to_string(result.furthestFrame);
  json += ",\"furthestColumn\":" + std::to_string(result.furthestColumn);
  json += ",\"endColumn\":" + std::to_string(result.endColumn);
  json += ",\"scrollingFrames\":" + std::to_string(result.scrollingFrames);
  json += ",\"jumpWindows\":[";
  for (int window : result.jumpWindows) AppendNumber(json, window);
  if (json.back() == ',') json.pop_back();
  json += "],\"jumpWindowSpans\":[";
  for (const auto& [first, last] : result.jumpWindowSpans) {
    AppendNumber(json, first);
    AppendNumber(json, last);
  }
  if (json.back() == ',') json.pop_back();
  json += "],\"route\":[";
  for (const solver::RouteFrame& at : result.route) {
    AppendNumber(json, at.x);
    AppendNumber(json, at.y);
    AppendNumber(json, at.firstColumn);
    AppendNumber(json, at.scrollX);
    AppendNumber(json, at.space ? 1 : 0);
  }
  if (json.back() == ',') json.pop_back();
  return json + "]" + more + "}";
}

}  // namespace

extern "C" {

// The stage the game makes of a file's first `size` bytes: 9000 characters "0"/"1", or "" when
// it cannot be read.
EMSCRIPTEN_KEEPALIVE const char* editor_read_stage(const char* bytes, int size) {
  answer = LoadStage(bytes, size) ? stage_link::StageText(LoadedCells()) : "";
  return answer.c_str();
}

// Whether a stage of 9000 characters "0"/"1" can be cleared, by the solver's quick check (a tenth
// of the whole search, for a stage just opened): 1 it can, 0 it cannot, -1 not known until the
// whole search has finished, -2 it cannot be read. The search kept stays as it was: start one
// afterwards.
EMSCRIPTEN_KEEPALIVE int editor_quick_check(const char* cells) {
  Kit();
  if (!LoadStage(cells, static_cast<int>(stage_link::kCells))) return -2;
  switch (solver::QuickCheck()) {
    case solver::QuickVerdict::kCleared:
      return 1;
    case solver::QuickVerdict::kNotCleared:
      return 0;
    case solver::QuickVerdict::kUnknown:
      break;
  }
  return -1;
}

// Begins the verdict on a stage of 9000 characters "0"/"1". 0, or -1 when it cannot be read.
EMSCRIPTEN_KEEPALIVE int editor_solve_start(const char* cells) {
  if (!LoadStage(cells, static_cast<int>(stage_link::kCells))) return -1;
  TheSearch().Start();
  return 0;
}

// Searches up to `frames` more run frames: 1 once the verdict is ready, else 0.
EMSCRIPTEN_KEEPALIVE int editor_solve_advance(int frames) {
  return TheSearch().Advance(frames) ? 1 : 0;
}

// Run frames searched since the verdict began.
EMSCRIPTEN_KEEPALIVE int editor_solve_frames_searched() { return TheSearch().FramesSearched(); }

// The verdict as JSON: cleared, jumps, tightestWindow, jumpWindows, jumpWindowSpans (the first and
// last frame each jump could start on, two numbers a jump), furthestFrame, endColumn,
// scrollingFrames, and the route as x, y, firstColumn, scrollX, space: five numbers a run frame.
EMSCRIPTEN_KEEPALIVE const char* editor_solve_result() {
  answer = VerdictJson(TheResult(), "");
  return answer.c_str();
}

// The verdict on a file's first `size` bytes as the game reads them, the bytes that are not
// "0" or "1" included: the verdict's JSON, with "unusual": the cells the game reads as neither a
// block nor empty, and "firstUnusual": [column, cell] of the first (or []). A fresh search: the
// editor's own is kept for the stage drawn. "" when the bytes cannot be read.
EMSCRIPTEN_KEEPALIVE const char* editor_solve_file(const char* bytes, int size) {
  if (!LoadStage(bytes, size)) {
    answer = "";
    return answer.c_str();
  }
  int unusual = 0;
  std::string first;
  for (int column = 0; column < kCourseColumns; ++column) {
    for (int cell = 0; cell < kCellsPerColumn; ++cell) {
      const int code = courseCode[column][cell];
      if (code == kBlockCode || code == kEmptyCode) continue;
      if (unusual++ == 0) first = std::to_string(column) + "," + std::to_string(cell);
    }
  }
  answer = VerdictJson(solver::SolveCourse(), ",\"unusual\":" + std::to_string(unusual) +
                                                  ",\"firstUnusual\":[" + first + "]");
  return answer.c_str();
}

// Where Play from `column` starts, by the last verdict's route: "1,FRAME,FURTHEST,X,Y,SPEEDY,
// LANDING" when its runner reaches the column in run frame FRAME (0: it starts there; X, Y, SPEEDY
// and LANDING the runner then), "0,0,FURTHEST,0,0,0,0" when it never does, FURTHEST being the
// furthest column it reaches.
EMSCRIPTEN_KEEPALIVE const char* editor_start_at_column(int column) {
  const solver::ColumnStart start = solver::StartAtColumn(TheResult(), column);
  answer = std::string(start.reached ? "1," : "0,") + std::to_string(start.moment.frame) + "," +
           std::to_string(start.furthestColumn);
  for (int value : {start.moment.x, start.moment.y, start.moment.speedY, start.moment.landing}) {
    answer += "," + std::to_string(value);
  }
  return answer.c_str();
}

// The runner's box at the start of a run: "x,y,width,height".
EMSCRIPTEN_KEEPALIVE const char* editor_runner_start() {
  Kit();
  ResetRun();
  answer = std::to_string(runner.x) + "," + std::to_string(runner.y) + "," +
           std::to_string(runner.width) + "," + std::to_string(runner.height);
  return answer.c_str();
}

// The picture the game draws in each cell of a stage: `cells`, 9000 bytes 0 (open) or 1 (a
// block), column after column, each from the bottom up, become 0 (nothing), 1 (a covered block)
// or 2 (a surface block).
EMSCRIPTEN_KEEPALIVE void editor_block_pictures(char* cells) {
  for (int column = 0; column < kCourseColumns; ++column) {
    for (int cell = 0; cell < kCellsPerColumn; ++cell) {
      courseCode[column][cell] = cells[column * kCellsPerColumn + cell] ? kBlockCode : kEmptyCode;
    }
  }
  for (int column = 0; column < kCourseColumns; ++column) {
    for (int cell = 0; cell < kCellsPerColumn; ++cell) {
      char& picture = cells[column * kCellsPerColumn + cell];
      if (picture) picture = ShowsSurface(column, cell) ? 2 : 1;
    }
  }
}

// The link code of a stage of 9000 characters "0"/"1".
EMSCRIPTEN_KEEPALIVE const char* editor_link_encode(const char* cells) {
  stage_link::Cells bits;
  for (size_t i = 0; i < stage_link::kCells; ++i) bits[i] = cells[i] == '1';
  answer = stage_link::Encode(bits);
  return answer.c_str();
}

// The stage of a link code: "1" then its 9000 characters, or "0" then what is wrong with it.
EMSCRIPTEN_KEEPALIVE const char* editor_link_decode(const char* code) {
  std::string error;
  // At most one character past the longest code: a longer one is still refused as too long.
  const auto cells =
      stage_link::Decode(std::string_view(code).substr(0, stage_link::kMaxCodeChars + 1), error);
  answer = cells ? "1" + stage_link::StageText(*cells) : "0" + error;
  return answer.c_str();
}

}  // extern "C"
