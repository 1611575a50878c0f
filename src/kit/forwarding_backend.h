// A backend that forwards every operation to another one; a wrapper overrides the few it changes
// (see kit/script/scripted_input.h). A wrapper that overrides PresentFrame presents through
// PresentInner: a frame the kit keeps (PresentLastPicture) passes through the same override and
// reaches the wrapped backend as a kept frame.
#pragma once

#include <memory>
#include <string_view>

#include "kit/backend.h"

namespace kit {

class ForwardingBackend : public Backend {
 public:
  explicit ForwardingBackend(std::unique_ptr<Backend> inner) : inner_(std::move(inner)) {}
  Backend& Inner() { return *inner_; }

#define KIT_FORWARD(GameName, Method, Params, Args)              \
  int Method Params override {                                   \
    if constexpr (std::string_view(#Method) == "PresentFrame") { \
      return PresentInner();                                     \
    } else {                                                     \
      return inner_->Method Args;                                \
    }                                                            \
  }
  KIT_OPERATIONS(KIT_FORWARD)
#undef KIT_FORWARD

  bool CanKeepLastPicture() const override { return inner_->CanKeepLastPicture(); }
  int PresentLastPicture() override {
    keepingLast_ = true;
    const int result = PresentFrame();
    keepingLast_ = false;
    return result;
  }
  int LiveHandleCount() const override { return inner_->LiveHandleCount(); }
  int OpenFileCount() const override { return inner_->OpenFileCount(); }

 protected:
  int PresentInner() {
    return keepingLast_ ? inner_->PresentLastPicture() : inner_->PresentFrame();
  }

 private:
  std::unique_ptr<Backend> inner_;
  bool keepingLast_ = false;
};

}  // namespace kit
