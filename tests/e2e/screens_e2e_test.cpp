// Screenshots of every screen, taken by `cagerunner-sim play --shot`, checked for what the game
// draws there: regions and colours that must be present, not whole-image hashes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "harness.h"

namespace e2e {
namespace {

constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kPale{10, 100, 255};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGrey{100, 100, 100};
constexpr Rgb kBlack{0, 0, 0};

// The stage file's character for column `column`, cell `cell`.
char Cell(const std::string& stage, int column, int cell) { return stage[column * 30 + cell]; }

std::string ReadStage(int n) {
  std::ifstream in(StageFile(n), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The mean colour of a square.
Rgb Mean(const SDL_Surface* s, int x0, int y0, int size) {
  long r = 0, g = 0, b = 0;
  for (int y = y0; y < y0 + size; ++y) {
    for (int x = x0; x < x0 + size; ++x) {
      Rgb p = PixelAt(s, x, y);
      r += p.r, g += p.g, b += p.b;
    }
  }
  long n = long(size) * size;
  return {int(r / n), int(g / n), int(b / n)};
}

// How many pixels of the rectangle differ clearly from the background picture drawn at `backX`.
int DifferFromBackground(const SDL_Surface* shot, const SDL_Surface* back, int backX,
                         SDL_Rect area) {
  int count = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      count += !Near(PixelAt(shot, x, y), PixelAt(back, x - backX, y), 48);
    }
  }
  return count;
}

// The run frames of the solved route of stage 1, with the runner's position in each.
struct Position {
  int x, y;
};
std::map<int, Position> SolvedTrace(const fs::path& stage, fs::path& inputScript) {
  ProcessResult solved = RunCommand({CAGE_SIM, "solve", stage.string()});
  inputScript = ScratchDir("solved") / "input.txt";
  std::ofstream out(inputScript);
  for (const auto& line : solved.lines) out << line << "\n";
  out.close();
  std::map<int, Position> positions;
  for (const auto& line :
       RunCommand({CAGE_SIM, "trace", stage.string(), inputScript.string()}).lines) {
    int frame, x, y;
    char phase[16];
    if (std::sscanf(line.c_str(), "%d,%15[a-z],%d,%d", &frame, phase, &x, &y) == 4) {
      positions[frame] = {x, y};
    }
  }
  return positions;
}

TEST(Screens, ShowWhatTheGameDrawsThere) {
  const std::string stage = ReadStage(1);
  ASSERT_EQ(stage.size(), 9000u);
  fs::path inputScript;
  std::map<int, Position> runner = SolvedTrace(StageFile(1), inputScript);
  std::set<int> space = SolvedSpaceFrames(StageFile(1));
  ASSERT_FALSE(space.empty());

  // A run frame after the start at which the runner stands at its start position.
  int standing = 0;
  for (const auto& [frame, pos] : runner) {
    if (frame >= 20 && pos.x == 150 && pos.y == 435) {
      standing = frame;
      break;
    }
  }
  ASSERT_GT(standing, 0);

  // Title shown in frame 2; Enter at 3 shows the stage select from frame 4; Enter at 6 starts
  // stage 1, whose run frame r is presented as frame 6 + r.
  const int enter = 6;
  const int clear = enter + 2999 + 2;
  std::ostringstream keys;
  keys << "3 enter\n" << enter << " enter\n";
  for (int f : space) keys << enter + f << " space\n";
  fs::path dir = ScratchDir("shots");
  auto shot = [&](int frame, const char* name) {
    return std::to_string(frame) + "=" + (dir / name).string();
  };
  ProcessResult played =
      Play(keys.str(), {"--data", DataDir().string(), "--shot", shot(2, "title.png"), "--shot",
                        shot(4, "select.png"), "--shot", shot(enter + 1, "run1.png"), "--shot",
                        shot(enter + standing, "standing.png"), "--shot", shot(clear, "clear.png"),
                        "--close-at", std::to_string(clear + 1)});
  ASSERT_EQ(played.status, 0) << played.errors;

  Surface title = LoadPicture(dir / "title.png");
  ASSERT_TRUE(title);
  EXPECT_GE(CountNear(title.get(), {280, 400, 100, 16}, kBlue, 0), 40) << "blue PUSH ENTER";

  Surface select = LoadPicture(dir / "select.png");
  ASSERT_TRUE(select);
  EXPECT_GE(CountNear(select.get(), {130, 350, 20, 36}, kBlue, 40), 10)
      << "ステージ1 highlighted at x 130";
  EXPECT_GE(CountNear(select.get(), {150, 400, 140, 36}, kPale, 30), 40) << "ステージ2 pale";

  // Run frame 1: each floor column's surface block stands at x = 50 * column along the bottom.
  Surface run1 = LoadPicture(dir / "run1.png");
  Surface surfaceBlock = LoadPicture(DataDir() / "画像" / "blockAnother.png");
  ASSERT_TRUE(run1 && surfaceBlock);
  int checkedColumns = 0;
  for (int column = 0; column <= 11; ++column) {
    if (Cell(stage, column, 0) != '1' || Cell(stage, column, 1) != '0') continue;
    ++checkedColumns;
    for (int y = 0; y < 15; ++y) {
      for (int x = 0; x < 50; x += 7) {
        ASSERT_TRUE(Near(PixelAt(run1.get(), 50 * column + x, 465 + y),
                         PixelAt(surfaceBlock.get(), x, y), 8))
            << "block of column " << column << " at " << x << "," << y;
      }
    }
  }
  EXPECT_GE(checkedColumns, 3);

  // The runner's cage at (150, 435): the background there is covered, elsewhere it shows.
  Surface standingShot = LoadPicture(dir / "standing.png");
  Surface back = LoadPicture(DataDir() / "画像" / "back.jpg");
  ASSERT_TRUE(standingShot && back);
  int backX = -5 * (standing - 1);
  EXPECT_GE(DifferFromBackground(standingShot.get(), back.get(), backX, {136, 421, 28, 28}), 150)
      << "cage and hamster near (150, 435)";
  EXPECT_LE(DifferFromBackground(standingShot.get(), back.get(), backX, {400, 300, 28, 28}), 20)
      << "open background away from the runner";

  Surface clearShot = LoadPicture(dir / "clear.png");
  ASSERT_TRUE(clearShot);
  EXPECT_GE(CountNear(clearShot.get(), {130, 150, 380, 70}, kWhite, 10), 200) << "STAGE CLEAR";
  EXPECT_GE(CountNear(clearShot.get(), {220, 250, 200, 36}, kGrey, 10), 50) << "grey PUSH ENTER";
  EXPECT_EQ(CountNear(clearShot.get(), {0, 0, 640, 140}, kBlack, 0), 640 * 140) << "black above";
}

TEST(Screens, GameOverPictureFillsAllButTheLastColumnAndRow) {
  std::string end = TraceEndWithoutInput(StageFile(1));
  ASSERT_EQ(end.rfind("end,gameover,", 0), 0u) << end;
  const int lost = std::atoi(end.c_str() + 13);
  const int enter = 6;
  const int gameOver = enter + lost + 2;
  fs::path dir = ScratchDir("gameover");
  ProcessResult played = Play("3 enter\n" + std::to_string(enter) + " enter\n",
                              {"--data", DataDir().string(), "--shot",
                               std::to_string(gameOver) + "=" + (dir / "over.png").string(),
                               "--close-at", std::to_string(gameOver + 1)});
  ASSERT_EQ(played.status, 0) << played.errors;

  Surface shot = LoadPicture(dir / "over.png");
  Surface picture = LoadPicture(DataDir() / "images" / "test_gameover.JPG");
  ASSERT_TRUE(shot && picture);
  EXPECT_EQ(CountNear(shot.get(), {639, 0, 1, 480}, kBlack, 0), 480) << "last column cleared";
  EXPECT_EQ(CountNear(shot.get(), {0, 479, 640, 1}, kBlack, 0), 640) << "last row cleared";
  for (auto [x, y] : {std::pair{16, 440}, {300, 300}, {600, 240}, {450, 96}, {620, 8}}) {
    EXPECT_TRUE(Near(Mean(shot.get(), x, y, 12), Mean(picture.get(), x, y, 12), 24))
        << "picture at " << x << "," << y;
  }
  EXPECT_GE(CountNear(shot.get(), {100, 50, 300, 60}, kWhite, 10), 150) << "white GAME OVER";
  EXPECT_GE(CountNear(shot.get(), {80, 150, 140, 36}, kWhite, 10), 40) << "リトライ highlighted";
}

}  // namespace
}  // namespace e2e
