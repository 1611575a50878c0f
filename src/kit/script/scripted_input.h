// Scripted input over any backend: the keyboard replaced by a keys script, the window closed on
// cue, and hooks at the points a tool or test watches. The wrapped backend still draws, plays and
// reads files; the game never knows its keys are scripted. Frames are counted by presented
// frames from 1; "frame N" is prepared after N-1 presents.
#pragma once

#include <functional>
#include <memory>

#include "kit/forwarding_backend.h"
#include "kit/script/keys_script.h"

namespace kit {

class ScriptedInput : public ForwardingBackend {
 public:
  // Whether key `code` is down while frame `frame` is prepared.
  using KeySource = std::function<bool(int frame, int code)>;
  using FrameHook = std::function<void(int frame)>;

  explicit ScriptedInput(std::unique_ptr<Backend> inner) : ForwardingBackend(std::move(inner)) {}

  // The keys of a keys script, added to those already scripted.
  void AddKeys(const script::KeysScript& keys);
  // Key `code` down while frames `from` to `to` (inclusive) are prepared.
  void HoldKey(int code, int from, int to) { keys_.holds.push_back({{from, to}, code}); }
  // Keys decided frame by frame, besides the script's.
  void SetKeySource(KeySource source) { keySource_ = std::move(source); }

  // The window closes just after frame `frame` is presented: from then on PresentFrame and
  // PumpMessages return -1 without reaching the wrapped backend.
  void CloseAfterFrame(int frame) { closeAfter_ = frame; }
  void CloseNow() { closeAfter_ = presented_; }
  // Opens the window again after a close (benchmarks play the game's loops over and over).
  void Reopen() { closeAfter_ = -1; }
  bool Closed() const { return closeAfter_ >= 0 && presented_ >= closeAfter_; }
  int FramesPresented() const { return presented_; }

  // Called with the frame about to be presented, before the wrapped backend presents it.
  void BeforePresent(FrameHook hook) { beforePresent_ = std::move(hook); }
  // Called with the frame just presented (not for a present the wrapped backend refused).
  void AfterPresent(FrameHook hook) { afterPresent_ = std::move(hook); }
  // Called at every ReadKeyboard with the frame being prepared, before the keys are read. The
  // game's frame loop reads the keyboard once per frame, just before it switches scenes.
  void OnReadKeyboard(FrameHook hook) { onReadKeyboard_ = std::move(hook); }

  int PresentFrame() override;
  int PumpMessages() override;
  int ReadKeyboard(char* keys256) override;
  int IsKeyDown(int code) override;

 private:
  bool Down(int frame, int code) const;

  script::KeysScript keys_;
  KeySource keySource_;
  FrameHook beforePresent_;
  FrameHook afterPresent_;
  FrameHook onReadKeyboard_;
  int presented_ = 0;
  int closeAfter_ = -1;
};

}  // namespace kit
