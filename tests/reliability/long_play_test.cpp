// Long play headless: stage after stage cleared in a row, from the title and back to it, while the
// game's memory, its kit handles and its open files stay flat. CAGE_LONG_PLAY_CLEARS sets how many
// clears (50 unless set; the sanitizer run plays fewer, being slower).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "harness.h"

namespace e2e {
namespace {

int ClearsToPlay() {
  const char* chosen = std::getenv("CAGE_LONG_PLAY_CLEARS");
  return chosen ? std::max(1, std::atoi(chosen)) : 50;
}

std::vector<Stats> StatsAt(const std::string& errors, const std::string& scene) {
  std::vector<Stats> found;
  for (const Stats& s : StatsLines(errors)) {
    if (s.what == scene) found.push_back(s);
  }
  return found;
}

TEST(LongPlay, StageClearsInARowKeepMemoryHandlesAndFilesFlat) {
  const int clears = ClearsToPlay();
  std::vector<std::set<int>> space;
  for (int stage = 1; stage <= std::min(clears, 4); ++stage) {
    space.push_back(SolvedSpaceFrames(StageFile(stage)));
    ASSERT_FALSE(space.back().empty()) << "solve found no inputs for stage " << stage;
  }

  // Stages 1, 2, 3, 4, 1, … each chosen from the title, cleared, and Enter back to the title.
  Keys keys;
  int titleEnter = 2;
  for (int clear = 0; clear < clears; ++clear) {
    const int stage = clear % 4 + 1;
    const int enter = keys.ToStage(stage, titleEnter);
    keys.Hold(space[stage - 1], "space", enter);
    const int cleared = enter + kRunFramesOfAClear + 2;
    keys.Press(cleared + 3, "enter");
    titleEnter = cleared + 6;
  }
  ProcessResult played = Play(keys.str(), {"--data", DataDir().string(), "--stats", "--close-at",
                                           std::to_string(titleEnter)});
  ASSERT_EQ(played.status, 0) << played.errors;
  ASSERT_FALSE(played.lines.empty());
  EXPECT_EQ(played.lines.back(), "exit,0");

  const std::vector<Stats> atClears = StatsAt(played.errors, "SceneStageClear");
  ASSERT_EQ(static_cast<int>(atClears.size()), clears) << played.errors;
  for (const Stats& s : atClears) {
    EXPECT_EQ(s.handles, atClears.front().handles);
    EXPECT_EQ(s.files, 0);
  }
  // Once every stage has been played the pictures, fonts and texts are all in memory; from then
  // on nothing may grow. The sanitizers hold freed memory back for a while, so their build only
  // checks the handles and files.
  const Stats& warm = atClears[std::min(clears, 4) - 1];
  long highest = warm.residentKib;
  for (size_t i = std::min(clears, 4); i < atClears.size(); ++i) {
    highest = std::max(highest, atClears[i].residentKib);
  }
  std::cout << "long play: " << clears << " clears, resident KiB at the first "
            << atClears.front().residentKib << ", once warm " << warm.residentKib
            << ", highest after " << highest << ", at the last " << atClears.back().residentKib
            << "; handles " << atClears.back().handles << "\n";
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LE(highest - warm.residentKib, 2048) << "memory grew over " << clears << " clears";
#endif
}

}  // namespace
}  // namespace e2e
