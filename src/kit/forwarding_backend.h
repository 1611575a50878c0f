// A backend that forwards every operation to another one; a wrapper overrides the few it changes
// (see kit/script/scripted_input.h).
#pragma once

#include <memory>

#include "kit/backend.h"

namespace kit {

class ForwardingBackend : public Backend {
 public:
  explicit ForwardingBackend(std::unique_ptr<Backend> inner) : inner_(std::move(inner)) {}
  Backend& Inner() { return *inner_; }

#define KIT_FORWARD(GameName, Method, Params, Args) \
  int Method Params override { return inner_->Method Args; }
  KIT_OPERATIONS(KIT_FORWARD)
#undef KIT_FORWARD

  int LiveHandleCount() const override { return inner_->LiveHandleCount(); }
  int OpenFileCount() const override { return inner_->OpenFileCount(); }

 private:
  std::unique_ptr<Backend> inner_;
};

}  // namespace kit
