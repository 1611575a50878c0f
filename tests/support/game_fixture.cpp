/*
 * Gives each test a known start and a record of what the game then did. The globals are copied
 * during static initialisation, and SetUp writes them back, installs a scripted keyboard over a
 * recording backend and points the kit at a fresh data folder. Tests then write stage files and
 * schedule keys, run GameMain or RunStage, and compare the recorded calls with strings built by
 * Call. The raw pointers behind Kit() and Input() are valid only between SetUp and TearDown.
 */
#include "game_fixture.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <type_traits>

#include "course/course.h"
#include "harness.h"
#include "kit/backend.h"
#include "kit/data_path.h"

namespace cage_test {
namespace {

// Byte copies of globals, taken once and written back on demand.
class GlobalSnapshot {
 public:
  template <typename T>
  void Keep(T& global) {
    // Writing saved bytes back with memcpy is defined only for trivially copyable types. An array
    // binds as a whole, so sizeof(T) covers all its elements.
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const std::byte*>(&global);
    entries_.push_back({&global, std::vector<std::byte>(bytes, bytes + sizeof(T))});
  }
  void Restore() const {
    for (const Entry& e : entries_) std::memcpy(e.address, e.saved.data(), e.saved.size());
  }

 private:
  struct Entry {
    void* address;
    std::vector<std::byte> saved;
  };
  std::vector<Entry> entries_;
};

// A global that is not kept here carries its value from one test into the next, so new game state
// has to be added to this list.
GlobalSnapshot TakeInitialSnapshot() {
  GlobalSnapshot s;
  // Shell.
  s.Keep(keyHeldFrames);
  s.Keep(currentScene);
  s.Keep(nextScene);
  s.Keep(titleImage);
  s.Keep(titleBackImage);
  s.Keep(selectTitleImage);
  s.Keep(selectBackImage);
  s.Keep(gameOverImage);
  s.Keep(givenStageFile);
  s.Keep(playingGivenStage);
  // Screens.
  s.Keep(stageSelectItems);
  s.Keep(stageSelectCursor);
  s.Keep(lastStage);
  s.Keep(gameOverItems);
  s.Keep(gameOverCursor);
  s.Keep(gameOverHeading);
  s.Keep(stageClearHeading);
  s.Keep(stageClearPrompt);
  // Course.
  s.Keep(courseCode);
  s.Keep(coursePos);
  s.Keep(firstColumn);
  s.Keep(blockImage);
  s.Keep(blockAnotherImage);
  // Run.
  s.Keep(runner);
  s.Keep(backX1);
  s.Keep(backX2);
  s.Keep(backImage);
  s.Keep(cageImage);
  s.Keep(runnerImage1);
  s.Keep(runnerImage2);
  s.Keep(runnerAnimFrame);
  s.Keep(runPhase);
  s.Keep(runnerLanding);
  return s;
}

// Taken during static initialisation, before any test runs: the game's globals are constant-
// initialised, so they already hold their start values.
const GlobalSnapshot kInitialGlobals = TakeInitialSnapshot();

// Goes through RecordedCall::ToString, as CallsOfFrame does, so expected and recorded strings
// cannot differ in formatting alone.
std::string Format(const std::string& op, const std::string& utf8Text,
                   std::initializer_list<double> args) {
  kit::RecordedCall call{op, std::vector<double>(args), utf8Text, 0};
  return call.ToString();
}

}  // namespace

void ResetGameGlobals() { kInitialGlobals.Restore(); }

// Each code is used directly as an index into keyHeldFrames, without a range check.
void PressOnly(std::initializer_list<int> codes) {
  for (int& held : keyHeldFrames) held = 0;
  for (int code : codes) keyHeldFrames[code] = 1;
}

void PrintTo(const ItemLook& look, std::ostream* os) {
  *os << "x " << look.x << " colour " << look.red << "," << look.green << "," << look.blue;
}

std::vector<ItemLook> Looks(const ScreenText* items, int count) {
  std::vector<ItemLook> looks;
  for (int i = 0; i < count; ++i) {
    looks.push_back({items[i].x, items[i].red, items[i].green, items[i].blue});
  }
  return looks;
}

// 300 columns of 30 cells, stored column after column: 9000 characters.
CourseBuilder::CourseBuilder() : chars_(300 * 30, '0') {}

// Both column bounds are included. Keep height at 30 or less: cell 30 of column 0 would be index
// 30, which is cell 0 of column 1.
CourseBuilder& CourseBuilder::Floor(int height, int first, int last) {
  for (int column = first; column <= last; ++column) {
    for (int cell = 0; cell < height; ++cell) Cell(column, cell);
  }
  return *this;
}

CourseBuilder& CourseBuilder::Pit(int first, int last) {
  for (int column = first; column <= last; ++column) {
    for (int cell = 0; cell < 30; ++cell) Cell(column, cell, '0');
  }
  return *this;
}

// Column 2, cell 3 is index 63. at() throws for an index beyond 8999.
CourseBuilder& CourseBuilder::Cell(int column, int cell, char c) {
  chars_.at(static_cast<std::size_t>(column * 30 + cell)) = c;
  return *this;
}

std::string Call(const std::string& op, std::initializer_list<double> args) {
  return Format(op, "", args);
}

std::string Call(const std::string& op, const std::string& utf8Text,
                 std::initializer_list<double> args) {
  return Format(op, utf8Text, args);
}

void GameTest::SetUp() {
  ResetGameGlobals();
  heldKeys.clear();
  auto backend = std::make_unique<kit::ScriptedBackend>();
  // The pointer is taken before the move below gives the backend away; input_ is taken the same
  // way.
  kit_ = backend.get();
  auto input = std::make_unique<kit::ScriptedInput>(std::move(backend));
  input_ = input.get();
  kit::SetBackend(std::move(input));
  // Reads heldKeys at each query, so a test may change the set while the game runs.
  input_->SetKeySource([this](int, int code) { return heldKeys.count(code) != 0; });

  dataDir_ = e2e::ScratchDir("unit-data");
  kit::SetDataDirectory(dataDir_);
}

// The kit lets go of the input first, then the pointers into it are cleared. With the error code
// overload, a folder that cannot be removed does not throw.
void GameTest::TearDown() {
  kit::SetBackend(nullptr);
  kit_ = nullptr;
  input_ = nullptr;
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void GameTest::WriteDataFile(const std::string& path, const std::string& bytes) {
  std::filesystem::path full = dataDir_ / path;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_TRUE(out.good()) << full;
}

void GameTest::WriteStage(int stage, const std::string& bytes) {
  WriteDataFile("ステージ/Stage" + std::to_string(stage) + ".txt", bytes);
}

void GameTest::ReadCourse(const std::string& bytes) {
  WriteDataFile("course-under-test.txt", bytes);
  int file = OpenReadFile("course-under-test.txt", 0);
  ASSERT_NE(file, 0);
  ReadCourseFile(file);
  CloseReadFile(file);
  // Drops the calls recorded so far, so a test sees only those made after the course was read.
  Kit().ClearCalls();
}

// Stage 3 gives Enter in frame 2, Down in 4 and 6, Enter in 8, and returns 9. The free frame
// between presses lets the key go up, so each Down is a new press.
int GameTest::ChooseStage(int stage) {
  PressAt(kKeyEnter, 2);  // the stage select is entered in frame 3
  int frame = 4;
  for (int item = 1; item < stage; ++item, frame += 2) PressAt(kKeyDown, frame);
  PressAt(kKeyEnter, frame);
  return frame + 1;
}

// The close frame and the callback must be set first, because GameMain returns only when the game
// has ended.
int GameTest::PlayGame(int closeAfter, std::function<void(int frame)> eachFrame) {
  Input().CloseAfterFrame(closeAfter);
  if (eachFrame) Input().AfterPresent(std::move(eachFrame));
  return GameMain();
}

std::vector<RunFrame> GameTest::RecordRun(std::function<void(const RunFrame&)> eachFrame) {
  std::vector<RunFrame> frames;
  // Makes run frames count from 1 whatever was presented earlier: after 5 frames, the sixth is run
  // frame 1.
  const int presentedBefore = Kit().FramesPresented();
  Input().AfterPresent([&](int presented) {
    frames.push_back({presented - presentedBefore, runPhase, runner, firstColumn, runnerLanding,
                      backX1, backX2});
    if (eachFrame) eachFrame(frames.back());
  });
  RunStage();
  // The callback refers to local variables of this method, so it must be replaced before they go
  // out of scope.
  Input().AfterPresent({});
  return frames;
}

std::vector<std::string> GameTest::CallsOfFrame(int frame, const std::set<std::string>& ops) {
  std::vector<std::string> out;
  for (const kit::RecordedCall& call : RecordedCallsOfFrame(frame)) {
    // An empty set of names selects every call.
    if (ops.empty() || ops.count(call.op)) out.push_back(call.ToString());
  }
  return out;
}

std::vector<kit::RecordedCall> GameTest::RecordedCallsOfFrame(int frame) {
  std::vector<kit::RecordedCall> out;
  for (const kit::RecordedCall& call : Kit().Calls()) {
    // A call carries the number of frames presented before it, so those preparing frame 1 are
    // marked 0.
    if (call.frame == frame - 1) out.push_back(call);
  }
  return out;
}

}  // namespace cage_test
