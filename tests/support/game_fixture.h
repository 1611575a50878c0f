// What every unit test of the game shares: the game's globals put back to their start values, a
// fresh scripted kit, a data folder of its own, courses written as stage files, and recorders of
// what the game did frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "kit/script/scripted_input.h"
#include "kit/scripted/scripted_backend.h"
#include "run/run.h"
#include "screens/screens.h"
#include "shell/shell.h"

namespace cage_test {

// Puts every game global back to the value it had when the program started.
void ResetGameGlobals();

// A course as a level designer would describe it, column by column; Bytes() is its stage file.
// Starts empty: every cell "0".
class CourseBuilder {
 public:
  CourseBuilder();
  // Blocks in cells 0 to height - 1 of the columns from `first` to `last`.
  CourseBuilder& Floor(int height, int first = 0, int last = 299);
  // Whole columns emptied.
  CourseBuilder& Pit(int first, int last);
  // One cell set to the character `c`.
  CourseBuilder& Cell(int column, int cell, char c = '1');
  const std::string& Bytes() const { return chars_; }

 private:
  std::string chars_;
};

// Sets the key counters as the frame loop would for a frame in which exactly `codes` went down.
void PressOnly(std::initializer_list<int> codes);

// Where a menu item stands and its colour: what the highlight changes.
struct ItemLook {
  int x;
  int red, green, blue;
  bool operator==(const ItemLook&) const = default;
};
void PrintTo(const ItemLook& look, std::ostream* os);
std::vector<ItemLook> Looks(const ScreenText* items, int count);

// The runner and the course as they stood when one frame of a run was presented.
struct RunFrame {
  int frame;  // run frame, from 1
  RunPhase phase;
  Runner runner;
  int firstColumn;
  int landed;  // the result of that frame's collision
  int backX1;
  int backX2;
};

// A call as the scripted kit prints it: Call("DrawImage", {0, 0, 3, 1}) is "DrawImage(0,0,3,1)".
std::string Call(const std::string& op, std::initializer_list<double> args);
std::string Call(const std::string& op, const std::string& utf8Text,
                 std::initializer_list<double> args);
// The kit colour value of red, green, blue, as a recorded call argument.
inline double Colour(int red, int green, int blue) { return MakeColor(red, green, blue); }

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The recording backend, and the scripted keyboard and window over it.
  kit::ScriptedBackend& Kit() { return *kit_; }
  kit::ScriptedInput& Input() { return *input_; }
  // Starts afresh inside one test (one case of a table): globals, kit and data folder.
  void Restart() {
    TearDown();
    SetUp();
  }

  // Writes a file into this test's data folder (path in UTF-8, relative to the folder).
  void WriteDataFile(const std::string& path, const std::string& bytes);
  // Writes the stage file of stage 1 to 4.
  void WriteStage(int stage, const std::string& bytes);
  // Fills the course grid from `bytes` with the game's own reader, as a stage start does.
  void ReadCourse(const std::string& bytes);

  // Keys held while the next frame is prepared; tests change them between frames.
  std::set<int> heldKeys;
  // Key `code` down while frame `frame` is prepared, and up before and after.
  void PressAt(int code, int frame) { Input().HoldKey(code, frame, frame); }
  // Enter on the title, Down to stage `stage`, Enter: returns the frame in which the stage's
  // scene is entered and its run begins (run frame 1).
  int ChooseStage(int stage);

  // Runs GameMain; `eachFrame` is called as each frame is presented (state as that frame drew
  // it), and the window closes just after frame `closeAfter`. Returns GameMain's result.
  int PlayGame(int closeAfter, std::function<void(int frame)> eachFrame = {});
  // Runs RunStage once and gives one RunFrame per frame it presented; `eachFrame` is called
  // after each one is recorded.
  std::vector<RunFrame> RecordRun(std::function<void(const RunFrame&)> eachFrame = {});

  // The recorded calls made while one frame was prepared (after frame - 1 presents), as strings.
  std::vector<std::string> CallsOfFrame(int frame, const std::set<std::string>& ops = {});
  std::vector<kit::RecordedCall> RecordedCallsOfFrame(int frame);

 private:
  kit::ScriptedBackend* kit_ = nullptr;
  kit::ScriptedInput* input_ = nullptr;
  std::filesystem::path dataDir_;
};

}  // namespace cage_test
