// The kit behind the editor's WebAssembly: the game's code draws and plays nothing here, and the
// one file it reads, a stage, is bytes in memory.
#pragma once

#include <string>

#include "kit/backend.h"

namespace editor {

// Every operation does nothing and reports success; ReadKeyboard leaves the keys as they are.
class QuietBackend : public kit::Backend {
 public:
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define EDITOR_QUIET_OPERATION(GameName, Method, Params, Args) \
  int Method Params override { return 0; }
  KIT_OPERATIONS(EDITOR_QUIET_OPERATION)
#undef EDITOR_QUIET_OPERATION
#pragma GCC diagnostic pop
  int LiveHandleCount() const override { return 0; }
  int OpenFileCount() const override { return 0; }
};

// Any path opens the stage bytes given last, read from the start.
class MemoryStageBackend : public QuietBackend {
 public:
  void SetStage(std::string bytes) { bytes_ = std::move(bytes); }
  int OpenReadFile(const char* path, int mode) override;
  int ReadFileChar(int file) override;
  int CloseReadFile(int file) override;

 private:
  std::string bytes_;
  size_t next_ = 0;
  bool open_ = false;
};

}  // namespace editor
