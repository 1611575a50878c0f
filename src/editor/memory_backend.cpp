#include "editor/memory_backend.h"

namespace editor {

namespace {
constexpr int kTheFile = 1;
}

int MemoryStageBackend::OpenReadFile(const char* /*path*/, int /*mode*/) {
  if (open_) return 0;  // the game reads one file at a time
  open_ = true;
  next_ = 0;
  return kTheFile;
}

// As the kit reads files: the next byte as a signed 8-bit value, -1 at the end.
int MemoryStageBackend::ReadFileChar(int file) {
  if (file != kTheFile || !open_) return 0;
  if (next_ >= bytes_.size()) return -1;
  return static_cast<signed char>(bytes_[next_++]);
}

int MemoryStageBackend::CloseReadFile(int file) {
  if (file != kTheFile || !open_) return -1;
  open_ = false;
  return 0;
}

}  // namespace editor
