// The test backend: no window. Records every kit call in order, takes keys and the window's
// close from a script per presented frame, reads files from the real file system, and hands out
// image and font handles without decoding anything.
#pragma once

#include <functional>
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
  // Frames are counted by PresentFrame calls from 1; "frame N" is prepared after N-1 presents.
  using KeySource = std::function<bool(int frame, int code)>;

  // Key `code` is down while frames `from` to `to` (inclusive) are prepared.
  void HoldKey(int code, int from, int to);
  // Replaces the whole key script.
  void SetKeySource(KeySource source) { keySource_ = std::move(source); }
  // The window closes just after frame `frame` is presented.
  void CloseAfterFrame(int frame) { closeAfter_ = frame; }
  // The window closes now: every later PumpMessages and PresentFrame returns -1.
  void CloseNow() { closeAfter_ = presented_; }
  // LoadImage of this path (UTF-8, as the game names it) returns -1.
  void FailImage(std::string path) { failingImages_.insert(std::move(path)); }
  // CreateFontToHandle returns -1 from now on.
  void FailFonts(bool fail = true) { failFonts_ = fail; }
  // Called after every PresentFrame, with the number of the frame just presented.
  void OnPresent(std::function<void(int frame)> hook) { onPresent_ = std::move(hook); }
  // Recording costs time and memory; tools that only need the game's logic turn it off.
  void SetRecording(bool on) { recording_ = on; }

  // Opens a file by a path on this machine; the handle reads through ReadFileChar like any other.
  int OpenPath(const std::filesystem::path& path) { return files_.OpenPath(path); }

  const std::vector<RecordedCall>& Calls() const { return calls_; }
  // The calls whose op is one of `ops`, as strings (see RecordedCall::ToString).
  std::vector<std::string> CallStrings(const std::set<std::string>& ops = {}) const;
  void ClearCalls() { calls_.clear(); }
  int FramesPresented() const { return presented_; }
  bool Closed() const { return closeAfter_ >= 0 && presented_ >= closeAfter_; }
  bool Ended() const { return ended_; }
  // The music playing now (UTF-8 path), or empty.
  const std::string& Music() const { return music_; }

  int ChangeWindowMode(int windowed) override;
  int Init() override;
  int End() override;
  int SelectBackBuffer(int target) override;
  int PresentFrame() override;
  int PumpMessages() override;
  int ClearScreen() override;
  int ReadKeyboard(char* keys256) override;
  int IsKeyDown(int code) override;
  int LoadImage(const char* path, int mode) override;
  int ReleaseHandle(int handle) override;
  int DrawImage(int x, int y, int image, int transparent) override;
  int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent) override;
  int DrawImageRotated(int cx, int cy, double scale, double angle, int image, int transparent,
                       int flip) override;
  int DrawText(int x, int y, const char* text, KitColor color, KitColor edgeColor) override;
  int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                         int edgeSize, int italic, int handle) override;
  int DrawTextWithFont(int x, int y, const char* text, KitColor color, int font, KitColor edgeColor,
                       int vertical) override;
  int PlayMusicFile(const char* path, int playType) override;
  int StopMusicFile() override;
  int OpenReadFile(const char* path, int mode) override;
  int ReadFileChar(int file) override;
  int CloseReadFile(int file) override;
  int LiveHandleCount() const override { return static_cast<int>(liveHandles_.size()); }
  int OpenFileCount() const override { return files_.OpenCount(); }

 private:
  void Record(const char* op, std::vector<double> args, const char* cp932Text = nullptr);
  bool KeyDown(int code) const;
  int NewHandle();

  KeySource keySource_;
  std::function<void(int)> onPresent_;
  std::set<std::string> failingImages_;
  std::set<int> liveHandles_;
  std::vector<RecordedCall> calls_;
  FileTable files_;
  std::string music_;
  int presented_ = 0;
  int closeAfter_ = -1;
  int nextHandle_ = 1;
  bool failFonts_ = false;
  bool recording_ = true;
  bool ended_ = false;
};

}  // namespace kit
