// A damaged copy of the game, end to end through `cagerunner-sim play`: pictures truncated or
// garbage, tunes garbage, no font aliases, no SoundFont, no audio device. The game still plays
// every stage to the end, draws what it can and says once per file what it could not load. Stage
// files empty, huge, binary or with CR LF line breaks play by the rules, as `trace` predicts.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "harness.h"

namespace e2e {
namespace {

// Enter on the title at `titleEnter`, Down to stage `stage`, Enter. Returns the frame of that last
// Enter: the stage's scene starts in the next frame, and run frame r is presented as frame
// enter + r.
int ToStage(Keys& keys, std::vector<std::string>& expected, int stage, int titleEnter) {
  const int enter = keys.ToStage(stage, titleEnter);
  expected.push_back(SceneLine(titleEnter + 1, "SceneStageSelect"));
  expected.push_back(SceneLine(enter + 1, "SceneStage" + std::to_string(stage)));
  return enter;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Garbage(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// `cagerunner-sim play` with environment variables set for it alone.
ProcessResult PlayWith(const std::vector<std::string>& environment, const std::string& keysScript,
                       const std::vector<std::string>& args) {
  fs::path script = ScratchDir("keys") / "keys.txt";
  std::ofstream(script) << keysScript;
  std::vector<std::string> command = {"env"};
  command.insert(command.end(), environment.begin(), environment.end());
  command.insert(command.end(), {CAGE_SIM, "play", script.string()});
  command.insert(command.end(), args.begin(), args.end());
  return RunCommand(command);
}

// What was done to each file of the damaged copy.
struct Damage {
  std::set<fs::path> mustFail;  // garbage: one line each
  std::set<fs::path> mayLoad;   // truncated: what survives may still be shown
};

// A copy of the shipped data in which every picture is cut to half its size or replaced by
// garbage, every tune is garbage and the font aliases are gone.
Damage DamagedCopy(const fs::path& data) {
  fs::copy(DataDir(), data, fs::copy_options::recursive);
  fs::remove(data / "fonts.conf");
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(data)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  Damage damage;
  unsigned seed = 1;
  bool truncate = true;
  for (const fs::path& file : files) {
    std::string extension = file.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(c));
    const std::string bytes = ReadFile(file);
    if (extension == ".mid") {
      WriteFile(file, Garbage(bytes.size(), seed++));
      damage.mustFail.insert(file);
    } else if (extension == ".png" || extension == ".jpg") {
      if (truncate) {
        WriteFile(file, bytes.substr(0, bytes.size() / 2));
        damage.mayLoad.insert(file);
      } else {
        WriteFile(file, Garbage(bytes.size(), seed++));
        damage.mustFail.insert(file);
      }
      truncate = !truncate;
    }
  }
  return damage;
}

int LinesNaming(const std::vector<std::string>& lines, const fs::path& file) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(file.string()) != std::string::npos;
  }));
}

struct AudioCase {
  const char* name;
  const char* driver;   // SDL_AUDIODRIVER
  bool tunesAreLoaded;  // with a device the tunes are read, and refused
};

void PrintTo(const AudioCase& audio, std::ostream* out) { *out << audio.name; }

class BrokenData : public testing::TestWithParam<AudioCase> {};

TEST_P(BrokenData, EveryStageStillPlaysToTheEndAndEachFailureIsSaidOnce) {
  const AudioCase audio = GetParam();
  std::vector<std::set<int>> space;
  for (int stage = 1; stage <= 4; ++stage) {
    space.push_back(SolvedSpaceFrames(StageFile(stage)));
    ASSERT_FALSE(space.back().empty()) << "solve found no inputs for stage " << stage;
  }
  const fs::path data = ScratchDir("damaged") / "data";
  const Damage damage = DamagedCopy(data);
  ASSERT_FALSE(damage.mustFail.empty());
  const fs::path shots = ScratchDir("shots");

  // Stage 1 lost (the game-over menu), retried and cleared; then stages 2, 3 and 4 from the title.
  Keys keys;
  std::vector<std::string> expected;
  const int enter = ToStage(keys, expected, 1, 2);
  const int gameOver = enter + FramesUntilLost(1) + 2;
  expected.push_back(SceneLine(gameOver, "SceneGameOver"));
  const int retry = gameOver + 3;  // "リトライ" is highlighted
  keys.Press(retry, "enter");
  for (int frame : space[0]) keys.Press(retry - 1 + frame, "space");
  int clear = retry + kRunFramesOfAClear + 1;
  const int firstClear = clear;
  expected.push_back(SceneLine(clear, "SceneStageClear"));
  keys.Press(clear + 3, "enter");
  expected.push_back(SceneLine(clear + 4, "SceneTitle"));
  int titleEnter = clear + 6;
  for (int stage = 2; stage <= 4; ++stage) {
    const int stageEnter = ToStage(keys, expected, stage, titleEnter);
    for (int frame : space[stage - 1]) keys.Press(stageEnter + frame, "space");
    clear = stageEnter + kRunFramesOfAClear + 2;  // the run's last frame is presented again
    expected.push_back(SceneLine(clear, "SceneStageClear"));
    keys.Press(clear + 3, "enter");
    expected.push_back(SceneLine(clear + 4, "SceneTitle"));
    titleEnter = clear + 6;
  }
  expected.push_back("exit,0");
  ProcessResult played =
      PlayWith({std::string("SDL_AUDIODRIVER=") + audio.driver,
                "CAGERUNNER_SOUNDFONT=" + (data / "no-such.sf2").string()},
               keys.str(),
               {"--data", data.string(), "--audio", "--shot", "2=" + (shots / "title.png").string(),
                "--shot", std::to_string(firstClear + 1) + "=" + (shots / "clear.png").string(),
                "--close-at", std::to_string(titleEnter)});
  fs::remove_all(data.parent_path());

  EXPECT_EQ(played.status, 0) << played.errors;
  EXPECT_EQ(played.lines, expected);

  // One line per problem, never repeated, however often the file was asked for.
  const std::vector<std::string> errors = SplitLines(played.errors);
  std::map<std::string, int> seen;
  for (const std::string& line : errors) ++seen[line];
  for (const auto& [line, count] : seen) EXPECT_EQ(count, 1) << line;
  for (const fs::path& file : damage.mustFail) {
    const bool tune = file.extension() == ".mid";
    EXPECT_EQ(LinesNaming(errors, file), tune && !audio.tunesAreLoaded ? 0 : 1) << file;
  }
  for (const fs::path& file : damage.mayLoad) EXPECT_LE(LinesNaming(errors, file), 1) << file;
  EXPECT_EQ(LinesNaming(errors, data / "fonts.conf"), 1) << played.errors;

  // The pictures are gone, but the texts are still drawn: the title's blue "PUSH ENTER", the
  // white "STAGE CLEAR" in whatever face stands in for the one asked for.
  Surface title = LoadPicture(shots / "title.png");
  ASSERT_TRUE(title);
  EXPECT_GT(CountNear(title.get(), {280, 400, 100, 16}, {0, 0, 255}, 60), 20);
  Surface cleared = LoadPicture(shots / "clear.png");
  ASSERT_TRUE(cleared);
  EXPECT_GT(CountNear(cleared.get(), {130, 150, 380, 60}, {255, 255, 255}, 60), 200);
}

INSTANTIATE_TEST_SUITE_P(Audio, BrokenData,
                         testing::Values(AudioCase{"NoAudioDevice", "no-such-audio-driver", false},
                                         AudioCase{"DeviceWithoutSoundFont", "dummy", true}),
                         [](const testing::TestParamInfo<AudioCase>& info) {
                           return std::string(info.param.name);
                         });

// A stage file as a level designer might get it wrong.
struct StageCase {
  const char* name;
  std::function<void(const fs::path& stageFile)> write;
};

std::string ShippedStage1() { return ReadFile(StageFile(1)); }

const StageCase kStageCases[] = {
    {"Empty", [](const fs::path& f) { WriteFile(f, ""); }},
    {"Binary", [](const fs::path& f) { WriteFile(f, Garbage(20000, 7)); }},
    {"CrLf",
     [](const fs::path& f) {
       const std::string course = ShippedStage1();
       std::string lines;
       for (size_t at = 0; at < course.size(); at += 30) lines += course.substr(at, 30) + "\r\n";
       WriteFile(f, lines);
     }},
    {"Huge",
     [](const fs::path& f) {
       // The shipped course followed by 100 MB that no one should read: a sparse file.
       WriteFile(f, ShippedStage1());
       fs::resize_file(f, 100u << 20);
     }},
};

void PrintTo(const StageCase& stage, std::ostream* out) { *out << stage.name; }

class OddStageFile : public testing::TestWithParam<StageCase> {};

TEST_P(OddStageFile, PlaysAsTracePredicts) {
  const fs::path data = ScratchDir("odd-stage") / "data";
  fs::copy(DataDir(), data, fs::copy_options::recursive);
  const fs::path stageFile = data / "ステージ" / "Stage1.txt";
  GetParam().write(stageFile);

  // The solved inputs when the stage can be cleared, else none; trace says how the run ends.
  const std::set<int> space = SolvedSpaceFrames(stageFile);
  const fs::path inputs = ScratchDir("inputs") / "inputs.txt";
  {
    std::ofstream out(inputs);
    for (int frame : space) out << frame << "\n";
  }
  ProcessResult trace = RunCommand({CAGE_SIM, "trace", stageFile.string(), inputs.string()});
  ASSERT_EQ(trace.status, 0) << trace.errors;
  ASSERT_FALSE(trace.lines.empty());
  const std::string end = trace.lines.back();
  const bool cleared = end.rfind("end,clear,", 0) == 0;
  ASSERT_TRUE(cleared || end.rfind("end,gameover,", 0) == 0) << end;
  const int runFrames = std::atoi(end.substr(end.rfind(',') + 1).c_str());

  Keys keys;
  std::vector<std::string> expected;
  const int enter = ToStage(keys, expected, 1, 2);
  for (int frame : space) keys.Press(enter + frame, "space");
  const int after = enter + runFrames + 2;
  expected.push_back(SceneLine(after, cleared ? "SceneStageClear" : "SceneGameOver"));
  expected.push_back("exit,0");
  ProcessResult played =
      Play(keys.str(), {"--data", data.string(), "--close-at", std::to_string(after + 5)});
  fs::remove_all(data);

  EXPECT_EQ(played.status, 0) << played.errors;
  EXPECT_EQ(played.lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Stages, OddStageFile, testing::ValuesIn(kStageCases),
                         [](const testing::TestParamInfo<StageCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace e2e
