// Arbitrary bytes as a stage file, further bytes as the Space pattern, played to the end of one
// run on the scripted kit: the reader and the run must never leave their arrays or stall.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "course/course.h"
#include "kit/script/scripted_input.h"
#include "kit/scripted/scripted_backend.h"
#include "run/run.h"
#include "shell/shell.h"

namespace {

constexpr size_t kStageBytes = kCourseColumns * kCellsPerColumn;

// The scripted kit, with the stage file served from memory.
class MemoryStageBackend : public kit::ScriptedBackend {
 public:
  std::vector<uint8_t> stage;
  size_t position = 0;
  int OpenReadFile(const char*, int) override {
    position = 0;
    return 1;
  }
  int ReadFileChar(int) override {
    if (position >= stage.size()) return -1;
    return static_cast<int8_t>(stage[position++]);
  }
  int CloseReadFile(int) override { return 0; }
};

// Frames of a clear, the longest a run can last: a course of floor only, played by the game.
int FramesOfAClear(MemoryStageBackend& stageKit, kit::ScriptedInput& kit) {
  stageKit.stage.assign(kStageBytes, '0');
  for (size_t column = 0; column < kStageBytes; column += kCellsPerColumn) {
    stageKit.stage[column] = stageKit.stage[column + 1] = '1';
  }
  ReadCourseFile(OpenReadFile("stage", 0));
  const int before = kit.FramesPresented();
  nextScene = SceneNone;
  RunStage();
  if (nextScene != SceneStageClear) std::abort();
  return kit.FramesPresented() - before;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto owned = std::make_unique<MemoryStageBackend>();
  MemoryStageBackend& stageKit = *owned;
  stageKit.SetRecording(false);
  auto input = std::make_unique<kit::ScriptedInput>(std::move(owned));
  kit::ScriptedInput& kit = *input;
  kit::SetBackend(std::move(input));

  static const int framesOfAClear = FramesOfAClear(stageKit, kit);

  size_t stageSize = size < kStageBytes ? size : kStageBytes;
  stageKit.stage.assign(data, data + stageSize);
  std::vector<uint8_t> pattern(data + stageSize, data + size);
  kit.SetKeySource([&pattern](int frame, int code) {
    if (code != kKeySpace || pattern.empty()) return false;
    size_t bit = static_cast<size_t>(frame) % (pattern.size() * 8);
    return ((pattern[bit / 8] >> (bit % 8)) & 1) != 0;
  });

  ReadCourseFile(OpenReadFile("stage", 0));
  const int before = kit.FramesPresented();
  nextScene = SceneNone;
  RunStage();

  // Every run ends as a clear or a game over, within the frames of a clear.
  if (nextScene != SceneGameOver && nextScene != SceneStageClear) std::abort();
  if (kit.FramesPresented() - before > framesOfAClear || firstColumn < 0 ||
      firstColumn > kLastFirstColumn) {
    std::abort();
  }
  kit::SetBackend(nullptr);
  return 0;
}
