// Memory over long play. Retrying again and again keeps the game flat: the same handles and open
// files after the last retry as after the first, and (outside sanitizer builds, whose allocators
// keep freed memory back on purpose) resident memory growing by less than 1 MB. Played headless
// through `cagerunner-sim play --stats`, losing stage 1 without input and choosing "リトライ" each
// time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// 200 in a normal build; sanitizer builds run every frame many times slower, so fewer there.
// CAGE_RETRIES sets the count.
int RetryCount() {
  if (const char* count = std::getenv("CAGE_RETRIES")) return std::max(2, std::atoi(count));
  return kSanitized ? 100 : 200;
}

TEST(Retries, KeepMemoryHandlesAndFilesFlat) {
  const std::string end = TraceEndWithoutInput(StageFile(1));
  ASSERT_EQ(end.rfind("end,gameover,", 0), 0u) << "stage 1 without input ends " << end;
  const int lost = std::atoi(end.c_str() + std::string("end,gameover,").size());

  // Title, Enter on the stage select (stage 1 is highlighted), lost without input; then Enter
  // on "リトライ" (highlighted) three frames into each game over. A retry's run presents from
  // the frame of its Enter, so its game over comes `lost` + 1 frames later.
  const int retries = RetryCount();
  std::string keys = "2 enter\n5 enter\n";
  std::vector<int> gameOvers{5 + lost + 2};
  for (int i = 0; i < retries; ++i) {
    const int retry = gameOvers.back() + 3;
    keys += std::to_string(retry) + " enter\n";
    gameOvers.push_back(retry + lost + 1);
  }
  ProcessResult played = Play(keys, {"--data", DataDir().string(), "--stats", "--close-at",
                                     std::to_string(gameOvers.back() + 2)});
  ASSERT_EQ(played.status, 0) << played.errors;

  std::vector<Stats> atGameOver;
  for (const Stats& s : StatsLines(played.errors)) {
    if (s.what == "SceneGameOver") atGameOver.push_back(s);
  }
  ASSERT_EQ(atGameOver.size(), gameOvers.size()) << played.errors.substr(0, 2000);
  for (std::size_t i = 0; i < gameOvers.size(); ++i) {
    ASSERT_EQ(atGameOver[i].frame, gameOvers[i]) << "game over " << i;
  }

  const Stats& first = atGameOver[1];  // after the first retry
  const Stats& last = atGameOver.back();
  EXPECT_EQ(last.handles, first.handles) << "live picture and font handles";
  EXPECT_EQ(last.files, first.files) << "open files";
  if (!kSanitized) {
    EXPECT_LT(last.residentKib - first.residentKib, 1024)
        << "resident memory after " << retries << " retries: " << first.residentKib << " KiB after "
        << "the first, " << last.residentKib << " KiB after the last";
  }
  RecordProperty("retries", retries);
  RecordProperty("rss_first_kib", static_cast<int>(first.residentKib));
  RecordProperty("rss_last_kib", static_cast<int>(last.residentKib));
}

// The whole game: every stage cleared from the title with its solved inputs, one after another.
// Its peak resident memory stays under 100 MB.
TEST(PlayThrough, OfAllFourStagesPeaksUnder100MB) {
  Keys keys;
  std::vector<std::string> expected;
  int titleEnter = 2;
  for (int stage = 1; stage <= 4; ++stage) {
    const std::set<int> space = SolvedSpaceFrames(StageFile(stage));
    ASSERT_FALSE(space.empty()) << "solve found no inputs for stage " << stage;
    const int enter = keys.ToStage(stage, titleEnter);
    keys.Hold(space, "space", enter);
    const int clear = enter + kRunFramesOfAClear + 2;
    keys.Press(clear + 3, "enter");
    expected.push_back(std::to_string(clear) + ",SceneStageClear");
    titleEnter = clear + 6;
  }
  ProcessResult played = Play(keys.str(), {"--data", DataDir().string(), "--stats"});
  ASSERT_EQ(played.status, 0) << played.errors;
  std::vector<std::string> clears;
  for (const std::string& line : played.lines) {
    if (line.find(",SceneStageClear") != std::string::npos) clears.push_back(line);
  }
  EXPECT_EQ(clears, expected);

  const std::vector<Stats> stats = StatsLines(played.errors);
  ASSERT_FALSE(stats.empty()) << played.errors;
  ASSERT_EQ(stats.back().what, "exit");
  // Every line's peak is at least its own figure and every earlier one.
  long highest = 0;
  for (const Stats& s : stats) {
    highest = std::max(highest, s.residentKib);
    EXPECT_GE(s.peakKib, highest) << "frame " << s.frame;
  }
  const long peakKib = stats.back().peakKib;
  RecordProperty("peak_rss_kib", static_cast<int>(peakKib));
  std::printf("peak resident memory of a play-through of all four stages: %ld KiB\n", peakKib);
  if (!kSanitized) {
    EXPECT_LT(peakKib, 100 * 1024);
  }
}

}  // namespace
}  // namespace e2e
