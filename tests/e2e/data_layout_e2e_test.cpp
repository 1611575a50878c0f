// SPDX-License-Identifier: MIT
// Where the game finds its data, seen from outside: copies of cagerunner-sim laid out as a build
// tree or an install would be, started from another working directory, play from the right
// folder; with no data anywhere the kit names the folders it tried in one line and goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "kit/data_path.h"

namespace e2e {
namespace {

constexpr const char* kNoDataLine = "kit: the game's data is in none of these folders: ";

// A copy of the tool at `dir`/`relative`, where a layout puts it.
fs::path PlaceTool(const fs::path& dir, const fs::path& relative) {
  const fs::path tool = dir / relative;
  fs::create_directories(tool.parent_path());
  fs::copy_file(CAGE_SIM, tool);
  return tool;
}

// Plays the title for a few frames from `working`, with a screenshot of frame 3.
ProcessResult PlayTitleFrom(const fs::path& tool, const fs::path& working, const fs::path& shot) {
  const fs::path keys = ScratchDir("data-folder-keys") / "keys.txt";
  std::ofstream(keys) << "1 up\n";
  return RunCommand({"env", "-C", working.string(), tool.string(), "play", keys.string(), "--shot",
                     "3=" + shot.string(), "--close-at", "5"});
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The title picture fills the screen's upper middle: not black.
bool ShowsTheTitle(const fs::path& shot) {
  Surface frame = LoadPicture(shot);
  if (!frame) return false;
  return CountNear(frame.get(), SDL_Rect{200, 40, 240, 280}, Rgb{0, 0, 0}, 24) < 1000;
}

TEST(DataFolder, FoundFromAnyWorkingDirectoryInEachLayout) {
  struct Layout {
    const char* name;
    const char* tool;  // where the executable sits
    const char* data;  // where its data folder sits
  };
  const Layout layouts[] = {
      {"build tree", "build/cagerunner-sim", "build/data"},
      {"prefix install", "usr/local/bin/cagerunner-sim", "usr/local/share/cagerunner"},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const fs::path root = ScratchDir(std::string("layout-") + layout.tool[0]);
    const fs::path tool = PlaceTool(root, layout.tool);
    fs::create_directories((root / layout.data).parent_path());
    fs::create_directory_symlink(DataDir(), root / layout.data);
    const fs::path shot = root / "title.png";
    ProcessResult played = PlayTitleFrom(tool, "/", shot);
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(played.errors, "");
    EXPECT_TRUE(ShowsTheTitle(shot));
  }
}

TEST(DataFolder, NoneHoldsTheDataSaidInOneLineThenTheGameGoesOn) {
  const fs::path root = ScratchDir("no-data");
  const fs::path working = root / "elsewhere";
  fs::create_directories(working);
  const fs::path tool = PlaceTool(root, "bin/cagerunner-sim");
  const std::vector<fs::path> tried = kit::DataDirectoryCandidates(tool, working);
  if (std::any_of(tried.begin(), tried.end(), kit::HoldsGameData)) {
    GTEST_SKIP() << "the game is installed on this machine";
  }

  ProcessResult played = PlayTitleFrom(tool, working, root / "title.png");
  EXPECT_EQ(played.status, 0);
  const std::vector<std::string> errors = Lines(played.errors);
  const auto said = std::count_if(errors.begin(), errors.end(), [](const std::string& line) {
    return line.starts_with(kNoDataLine);
  });
  EXPECT_EQ(said, 1) << played.errors;
  const auto line = std::find_if(errors.begin(), errors.end(),
                                 [](const std::string& l) { return l.starts_with(kNoDataLine); });
  ASSERT_NE(line, errors.end());
  for (const fs::path& dir : {root / "bin" / "data", working}) {
    EXPECT_NE(line->find(dir.string()), std::string::npos) << dir << " not named in: " << *line;
  }
  // It goes on as for any missing file: the pictures are reported missing, the frames are shown.
  EXPECT_GT(errors.size(), 1u);
  EXPECT_FALSE(played.lines.empty());
  EXPECT_EQ(played.lines.back(), "exit,0");
}

}  // namespace
}  // namespace e2e
