/*
 * Each operation records its arguments first and then gives a simple answer, so even a call that
 * fails shows up in the list. Handles for images and fonts come from one counter and live in one
 * set, which decides whether a draw or release succeeds. File calls go to the file table instead,
 * and PresentFrame advances the frame number stamped on later calls.
 */
#include "kit/scripted/scripted_backend.h"

#include <cstdio>
#include <cstring>

#include "kit/cp932.h"

namespace kit {

std::string RecordedCall::ToString() const {
  std::string s = op + "(";
  bool first = true;
  if (!text.empty()) {
    s += "\"" + text + "\"";
    first = false;
  }
  for (double a : args) {
    if (!first) s += ",";
    first = false;
    char buf[32];
    // Ten significant digits print an int in full, such as 2147483647, and give 3 for 3.0 and 0.5
    // for 0.5.
    std::snprintf(buf, sizeof buf, "%.10g", a);
    s += buf;
  }
  return s + ")";
}

std::vector<std::string> ScriptedBackend::CallStrings(const std::set<std::string>& ops) const {
  std::vector<std::string> out;
  for (const auto& call : calls_) {
    // An empty set means no filter: the calls come back in full, in the order made.
    if (ops.empty() || ops.count(call.op)) out.push_back(call.ToString());
  }
  return out;
}

namespace {

void AddArgument(RecordedCall& call, const char* cp932Text) {
  // A null text leaves the field empty, and ToString then shows the numbers alone.
  if (cp932Text) call.text = Cp932ToUtf8(cp932Text);
}
void AddArgument(RecordedCall&, char*) {}  // ReadKeyboard's buffer is an answer, not an argument
// Takes the numbers: for text pointers the plain overloads above match equally well and win over a
// template.
template <typename Number>
void AddArgument(RecordedCall& call, Number number) {
  call.args.push_back(static_cast<double>(number));
}

}  // namespace

// The arguments are added from left to right, which the comma fold guarantees. There is one text
// field, so a call with two texts would keep the later one.
template <typename... Args>
void ScriptedBackend::Record(const char* op, const Args&... args) {
  if (!recording_) return;
  RecordedCall call{op, {}, {}, presented_};
  (AddArgument(call, args), ...);
  calls_.push_back(std::move(call));
}

int ScriptedBackend::NewHandle() {
  // Numbers start at 1 and are not reused, so a released handle stays dead even after new ones are
  // made.
  int handle = nextHandle_++;
  liveHandles_.insert(handle);
  return handle;
}

int ScriptedBackend::ChangeWindowMode(int windowed) {
  Record("ChangeWindowMode", windowed);
  return 0;
}
int ScriptedBackend::Init() {
  Record("KitInit");
  return 0;
}
int ScriptedBackend::End() {
  Record("KitEnd");
  // Handles from before End fail from now on. The counter is not reset, so later handles cannot
  // match them.
  liveHandles_.clear();
  files_.CloseAll();
  music_.clear();
  return 0;
}
int ScriptedBackend::SelectBackBuffer(int target) {
  Record("SelectBackBuffer", target);
  return 0;
}
int ScriptedBackend::PresentFrame() {
  // Recorded before the count goes up: the first present carries frame 0, and the calls after it
  // carry 1.
  Record("PresentFrame");
  ++presented_;
  return 0;
}
int ScriptedBackend::PumpMessages() {
  Record("PumpMessages");
  return 0;
}
int ScriptedBackend::ClearScreen() {
  Record("ClearScreen");
  return 0;
}
int ScriptedBackend::ReadKeyboard(char* keys256) {
  Record("ReadKeyboard", keys256);
  std::memset(keys256, 0, 256);
  return 0;
}
int ScriptedBackend::IsKeyDown(int code) {
  Record("IsKeyDown", code);
  return 0;
}
int ScriptedBackend::LoadImage(const char* path, int mode) {
  Record("LoadImage", path, mode);
  return NewHandle();
}
int ScriptedBackend::ReleaseHandle(int handle) {
  Record("ReleaseHandle", handle);
  // erase returns how many it removed, so releasing a handle twice gives 0 and then -1.
  return liveHandles_.erase(handle) ? 0 : -1;
}
int ScriptedBackend::DrawImage(int x, int y, int image, int transparent) {
  Record("DrawImage", x, y, image, transparent);
  return Answer(image);
}
int ScriptedBackend::DrawImageStretched(int x1, int y1, int x2, int y2, int image,
                                        int transparent) {
  Record("DrawImageStretched", x1, y1, x2, y2, image, transparent);
  return Answer(image);
}
int ScriptedBackend::DrawImageRotated(int cx, int cy, double scale, double angle, int image,
                                      int transparent, int flip) {
  Record("DrawImageRotated", cx, cy, scale, angle, image, transparent, flip);
  return Answer(image);
}
int ScriptedBackend::DrawText(int x, int y, const char* text, KitColor color, KitColor edgeColor) {
  Record("DrawText", x, y, text, color, edgeColor);
  return 0;
}
int ScriptedBackend::CreateFontToHandle(const char* face, int size, int thickness, int fontType,
                                        int charSet, int edgeSize, int italic, int handle) {
  Record("CreateFontToHandle", face, size, thickness, fontType, charSet, edgeSize, italic, handle);
  // The handle passed in is only recorded; the font gets a new one.
  return NewHandle();
}
int ScriptedBackend::DrawTextWithFont(int x, int y, const char* text, KitColor color, int font,
                                      KitColor edgeColor, int vertical) {
  Record("DrawTextWithFont", x, y, text, color, font, edgeColor, vertical);
  // The font handle decides the answer here, while DrawText takes no handle and returns 0.
  return Answer(font);
}
int ScriptedBackend::PlayMusicFile(const char* path, int playType) {
  Record("PlayMusicFile", path, playType);
  music_ = Cp932ToUtf8(path);
  return 0;
}
int ScriptedBackend::StopMusicFile() {
  Record("StopMusicFile");
  music_.clear();
  return 0;
}
int ScriptedBackend::OpenReadFile(const char* path, int mode) {
  Record("OpenReadFile", path, mode);
  return files_.Open(path);
}
int ScriptedBackend::ReadFileChar(int file) {
  // Not recorded: a stage start makes 9000 of these.
  return files_.ReadChar(file);
}
int ScriptedBackend::CloseReadFile(int file) {
  Record("CloseReadFile", file);
  return files_.Close(file);
}

}  // namespace kit
