// The backend interface behind kit/kit.h. One backend is current at a time; the game never sees it.
#pragma once

#include <memory>

#include "kit/kit.h"

namespace kit {

class Backend {
 public:
  virtual ~Backend() = default;

#define KIT_DECLARE_PURE_VIRTUAL(GameName, Method, Params, Args) virtual int Method Params = 0;
  KIT_OPERATIONS(KIT_DECLARE_PURE_VIRTUAL)
#undef KIT_DECLARE_PURE_VIRTUAL

  // Whether the last frame's picture stays, so that PresentLastPicture can show it again without
  // it being drawn: then the kit does not draw a frame equal to the last (kit/unchanged_frames.h).
  virtual bool CanKeepLastPicture() const { return false; }
  // Presents, as PresentFrame does, the picture of the last frame presented; nothing has been
  // drawn since.
  virtual int PresentLastPicture() { return PresentFrame(); }

  // Diagnostics for tests and tools: image and font handles held, files open.
  virtual int LiveHandleCount() const = 0;
  virtual int OpenFileCount() const = 0;
};

// Makes `backend` current; the kit owns it until replaced. Passing nullptr clears it. The game's
// calls reach a backend that can keep its last picture through kit::UnchangedFrames.
void SetBackend(std::unique_ptr<Backend> backend);
// The current backend itself (not the UnchangedFrames before it); a call with none set is a
// programming error (aborts with a message).
Backend& CurrentBackend();
// The current backend if it is of type T, else nullptr (tools reach their own backend this way).
template <typename T>
T* CurrentBackendAs() {
  return dynamic_cast<T*>(&CurrentBackend());
}

// The UnchangedFrames the game's calls pass through, or nullptr (tests and benchmarks look in).
class UnchangedFrames;
const UnchangedFrames* CurrentUnchangedFrames();

}  // namespace kit
