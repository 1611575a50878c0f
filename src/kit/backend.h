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

  // Diagnostics for tests and tools: image and font handles held, files open.
  virtual int LiveHandleCount() const = 0;
  virtual int OpenFileCount() const = 0;
};

// Makes `backend` current; the kit owns it until replaced. Passing nullptr clears it.
void SetBackend(std::unique_ptr<Backend> backend);
// The current backend; a call with none set is a programming error (aborts with a message).
Backend& CurrentBackend();
// The current backend if it is of type T, else nullptr (tools reach their own backend this way).
template <typename T>
T* CurrentBackendAs() {
  return dynamic_cast<T*>(&CurrentBackend());
}

}  // namespace kit
