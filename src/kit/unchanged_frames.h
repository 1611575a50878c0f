// Between the game and a backend that can show its last picture again: a frame drawn exactly as
// the last one (the same draw calls with the same arguments, no picture loaded or released in
// between) is not drawn again; the backend is told to present the last picture instead. Still
// screens then cost almost nothing, and what is shown stays byte for byte the same.
//
// A frame's draw calls are held back while they repeat the last frame's, each answered with the
// result it had then (the same call on the same pictures gives the same answer). At the first
// call that differs, or at anything that changes what a handle shows, the held calls are sent in
// their order and the rest of the frame goes straight through. Fonts made and released within a
// frame (the game makes its menu fonts every frame) count as the same when made alike.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backend.h"

namespace kit {

class UnchangedFrames final : public Backend {
 public:
  explicit UnchangedFrames(Backend& inner) : inner_(inner) {}

  KIT_OPERATIONS(KIT_DECLARE_OVERRIDE)
  int LiveHandleCount() const override { return inner_.LiveHandleCount(); }
  int OpenFileCount() const override { return inner_.OpenFileCount(); }

  // Frames presented by showing the last picture again, for tests and benchmarks.
  long KeptFrames() const { return kept_; }

 private:
  enum class Op : unsigned char {
    kClear,
    kImage,
    kStretched,
    kRotated,
    kText,
    kTextWithFont,
    kMakeFont,
    kReleaseFont
  };
  struct Call {
    Op op = Op::kClear;
    std::array<long long, 7> ints{};  // frame-made fonts as their order of making, see FontKey
    std::array<double, 2> reals{};
    std::string text;
    int result = 0;  // not compared
    bool SameAs(const Call& other) const {
      return op == other.op && ints == other.ints && reals == other.reals && text == other.text;
    }
  };

  // A handle as compared between frames: a font made in this frame by its order of making (its
  // number changes every frame), any other handle as itself.
  long long FontKey(int handle) const;
  int Actual(long long key) const;
  // This frame's next call, written into the slot it takes. Slots, and the room their texts have,
  // are kept from frame to frame, so a frame like the last allocates nothing.
  Call& NextCall(Op op, const std::array<long long, 7>& ints, std::string_view text = {},
                 const std::array<double, 2>& reals = {});
  // Whether the call at `at` repeats the last frame's call there, while the frame still may.
  bool Repeats(std::size_t at) const;
  // Holds the call back when it repeats the last frame's, else sends it on; its result either
  // way.
  int Draw(Op op, const std::array<long long, 7>& ints = {}, std::string_view text = {},
           const std::array<double, 2>& reals = {});
  int Send(const Call& call);
  // Sends every call held back so far; the frame goes straight through from here.
  void SendHeld();
  // What a handle shows may change: this frame is drawn in full, and so is the next when this one
  // had drawn a handle before. Held clears stay held until the frame draws.
  void Unsettle();

  Backend& inner_;
  std::vector<Call> last_;     // the last frame's calls: the first lastCount_ slots
  std::vector<Call> current_;  // this frame's: the first count_ slots
  std::size_t lastCount_ = 0;
  std::size_t count_ = 0;
  std::vector<int> fontsMade_;  // this frame's, in order
  bool holding_ = true;
  bool lastUsable_ = false;
  bool unsettled_ = false;
  bool staleCalls_ = false;
  long kept_ = 0;
};

}  // namespace kit
