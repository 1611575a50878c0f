// Prints the game's facts the site's build and the editor's page use, as JSON, from the game's own
// code: the course's geometry (with where each column stands: the further ones stand closer), how
// the runner, the blocks and the background are drawn, the runner's start, the stage link limit,
// the stage files and their tunes, the title's pictures and which of them is its backdrop (drawn
// first, at its own size from the picture's top left). Built with Emscripten and run by node at
// build time (web/tools/write_game_facts.mjs), so no page or build script restates them.
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include "course/course.h"
#include "editor/memory_backend.h"
#include "run/run.h"
#include "scene/scene_state.h"
#include "solver/column_lefts.h"
#include "stage_link/stage_link.h"

namespace {

std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Every column's left edge against the course, as the game draws it, as a JSON array.
std::string ColumnLeftsList() {
  std::string list;
  for (int left : solver::ColumnLefts()) list += (list.empty() ? "" : ", ") + std::to_string(left);
  return "[" + list + "]";
}

// The background moves as fast as the course, so against the course its copies stand still, this
// far apart, the first at the course's left edge (as a first run draws them).
static_assert(kBackgroundStep == kScrollStep);

}  // namespace

int main() {
  kit::SetBackend(std::make_unique<editor::MemoryStageBackend>());
  ResetRun();
  std::string stages;
  for (const char* file : kStageFiles) stages += (stages.empty() ? "" : ", ") + Quoted(file);
  std::string tunes;
  for (int stage = 1; stage <= static_cast<int>(std::size(kStageFiles)); ++stage) {
    tunes += (tunes.empty() ? "" : ", ") + Quoted(StageMusicFile(stage));
  }
  std::printf(
      "{\n"
      "  \"columns\": %d,\n  \"cellsPerColumn\": %d,\n"
      "  \"columnPitch\": %d,\n  \"cellPitch\": %d,\n  \"bottomCellY\": %d,\n"
      "  \"columnLefts\": %s,\n"
      "  \"cageScale\": %s,\n  \"runnerScale\": %s,\n  \"runnerDrop\": %d,\n"
      "  \"backgroundSpacing\": %d,\n"
      "  \"pictures\": {\"back\": %s, \"cage\": %s, \"coveredBlock\": %s, \"surfaceBlock\": %s,"
      " \"runner\": [%s, %s]},\n"
      "  \"runnerStart\": {\"x\": %d, \"y\": %d, \"width\": %d, \"height\": %d},\n"
      "  \"linkMaxChars\": %zu,\n"
      "  \"stageFiles\": [%s],\n"
      "  \"stageTunes\": [%s],\n"
      "  \"titlePictures\": [%s, %s],\n"
      "  \"titleBackdrop\": %s\n"
      "}\n",
      kCourseColumns, kCellsPerColumn, kColumnPitch, kCellPitch, kBottomCellY,
      ColumnLeftsList().c_str(), Number(kCageScale).c_str(), Number(kRunnerScale).c_str(),
      kRunnerDrop, kBackgroundWidth, Quoted(kRunPictureFiles[0]).c_str(),
      Quoted(kRunPictureFiles[1]).c_str(), Quoted(kRunPictureFiles[2]).c_str(),
      Quoted(kRunPictureFiles[3]).c_str(), Quoted(kRunPictureFiles[4]).c_str(),
      Quoted(kRunPictureFiles[5]).c_str(), runner.x, runner.y, runner.width, runner.height,
      stage_link::kMaxCodeChars, stages.c_str(), tunes.c_str(), Quoted(kTitlePictureFile).c_str(),
      Quoted(kTitleBackPictureFile).c_str(), Quoted(kTitleBackPictureFile).c_str());
  kit::SetBackend(nullptr);
  return 0;
}
