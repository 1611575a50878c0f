// The test backend: it stands in for output. No window; records every kit call in order (all but
// ReadFileChar, which a stage start makes 9000 times), reads files from the real file system, and
// hands out image and font handles without decoding anything. Its keyboard is always up: tests
// script keys and the window's close with kit::ScriptedInput (kit/script/scripted_input.h).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/file_table.h"

namespace kit {

struct RecordedCall {
  std::string op;            // the kit operation, e.g. "DrawImage"
  std::vector<double> args;  // its numeric arguments, in the order the game passes them
  std::string text;          // its text, face name or path, converted to UTF-8
  int frame = 0;             // frames presented before the call

  // "DrawImage(0,0,3,1)"; a text argument comes first, quoted: "LoadImage(\"画像/back.jpg\",0)".
  std::string ToString() const;
};

class ScriptedBackend : public Backend {
 public:
  // Recording costs time and memory; tools that only need the game's logic turn it off.
  void SetRecording(bool on) { recording_ = on; }

  // Opens a file by a path on this machine; the handle reads through ReadFileChar like any other.
  int OpenPath(const std::filesystem::path& path) { return files_.OpenPath(path); }

  const std::vector<RecordedCall>& Calls() const { return calls_; }
  // The calls whose op is one of `ops`, as strings (see RecordedCall::ToString).
  std::vector<std::string> CallStrings(const std::set<std::string>& ops = {}) const;
  void ClearCalls() { calls_.clear(); }
  int FramesPresented() const { return presented_; }
  // The music playing now (UTF-8 path), or empty.
  const std::string& Music() const { return music_; }

  KIT_OPERATIONS(KIT_DECLARE_OVERRIDE)
  int LiveHandleCount() const override { return static_cast<int>(liveHandles_.size()); }
  int OpenFileCount() const override { return files_.OpenCount(); }

 private:
  // Records the call: its CP932 text (converted to UTF-8) and its numbers in order.
  template <typename... Args>
  void Record(const char* op, const Args&... args);
  int NewHandle();
  int Answer(int handle) const { return liveHandles_.count(handle) ? 0 : -1; }

  std::set<int> liveHandles_;
  std::vector<RecordedCall> calls_;
  FileTable files_;
  std::string music_;
  int presented_ = 0;
  int nextHandle_ = 1;
  bool recording_ = true;
};

}  // namespace kit
