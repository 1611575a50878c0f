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
    std::snprintf(buf, sizeof buf, "%.10g", a);
    s += buf;
  }
  return s + ")";
}

std::vector<std::string> ScriptedBackend::CallStrings(const std::set<std::string>& ops) const {
  std::vector<std::string> out;
  for (const auto& call : calls_) {
    if (ops.empty() || ops.count(call.op)) out.push_back(call.ToString());
  }
  return out;
}

void ScriptedBackend::HoldKey(int code, int from, int to) {
  KeySource previous = std::move(keySource_);
  keySource_ = [previous, code, from, to](int frame, int key) {
    if (key == code && frame >= from && frame <= to) return true;
    return previous ? previous(frame, key) : false;
  };
}

void ScriptedBackend::Record(const char* op, std::vector<double> args, const char* cp932Text) {
  if (!recording_) return;
  RecordedCall call{op, std::move(args), cp932Text ? Cp932ToUtf8(cp932Text) : std::string(),
                    presented_};
  calls_.push_back(std::move(call));
}

bool ScriptedBackend::KeyDown(int code) const {
  return keySource_ && code >= 0 && code < 256 && keySource_(presented_ + 1, code);
}

int ScriptedBackend::NewHandle() {
  int handle = nextHandle_++;
  liveHandles_.insert(handle);
  return handle;
}

int ScriptedBackend::ChangeWindowMode(int windowed) {
  Record("ChangeWindowMode", {double(windowed)});
  return 0;
}
int ScriptedBackend::Init() {
  Record("KitInit", {});
  return 0;
}
int ScriptedBackend::End() {
  Record("KitEnd", {});
  ended_ = true;
  liveHandles_.clear();
  files_.CloseAll();
  music_.clear();
  return 0;
}
int ScriptedBackend::SelectBackBuffer(int target) {
  Record("SelectBackBuffer", {double(target)});
  return 0;
}
int ScriptedBackend::PresentFrame() {
  if (Closed()) return -1;
  Record("PresentFrame", {});
  ++presented_;
  if (onPresent_) onPresent_(presented_);
  return 0;
}
int ScriptedBackend::PumpMessages() {
  if (Closed()) return -1;
  Record("PumpMessages", {});
  return 0;
}
int ScriptedBackend::ClearScreen() {
  Record("ClearScreen", {});
  return 0;
}
int ScriptedBackend::ReadKeyboard(char* keys256) {
  Record("ReadKeyboard", {});
  for (int code = 0; code < 256; ++code) keys256[code] = KeyDown(code) ? 1 : 0;
  return 0;
}
int ScriptedBackend::IsKeyDown(int code) {
  Record("IsKeyDown", {double(code)});
  return KeyDown(code) ? 1 : 0;
}
int ScriptedBackend::LoadImage(const char* path, int mode) {
  Record("LoadImage", {double(mode)}, path);
  if (failingImages_.count(Cp932ToUtf8(path))) return -1;
  return NewHandle();
}
int ScriptedBackend::ReleaseHandle(int handle) {
  Record("ReleaseHandle", {double(handle)});
  return liveHandles_.erase(handle) ? 0 : -1;
}
int ScriptedBackend::DrawImage(int x, int y, int image, int transparent) {
  Record("DrawImage", {double(x), double(y), double(image), double(transparent)});
  return liveHandles_.count(image) ? 0 : -1;
}
int ScriptedBackend::DrawImageStretched(int x1, int y1, int x2, int y2, int image,
                                        int transparent) {
  Record("DrawImageStretched",
         {double(x1), double(y1), double(x2), double(y2), double(image), double(transparent)});
  return liveHandles_.count(image) ? 0 : -1;
}
int ScriptedBackend::DrawImageRotated(int cx, int cy, double scale, double angle, int image,
                                      int transparent, int flip) {
  Record("DrawImageRotated",
         {double(cx), double(cy), scale, angle, double(image), double(transparent), double(flip)});
  return liveHandles_.count(image) ? 0 : -1;
}
int ScriptedBackend::DrawText(int x, int y, const char* text, KitColor color, KitColor edgeColor) {
  Record("DrawText", {double(x), double(y), double(color), double(edgeColor)}, text);
  return 0;
}
int ScriptedBackend::CreateFontToHandle(const char* face, int size, int thickness, int fontType,
                                        int charSet, int edgeSize, int italic, int handle) {
  Record("CreateFontToHandle",
         {double(size), double(thickness), double(fontType), double(charSet), double(edgeSize),
          double(italic), double(handle)},
         face);
  return failFonts_ ? -1 : NewHandle();
}
int ScriptedBackend::DrawTextWithFont(int x, int y, const char* text, KitColor color, int font,
                                      KitColor edgeColor, int vertical) {
  Record("DrawTextWithFont",
         {double(x), double(y), double(color), double(font), double(edgeColor), double(vertical)},
         text);
  return liveHandles_.count(font) ? 0 : -1;
}
int ScriptedBackend::PlayMusicFile(const char* path, int playType) {
  Record("PlayMusicFile", {double(playType)}, path);
  music_ = Cp932ToUtf8(path);
  return 0;
}
int ScriptedBackend::StopMusicFile() {
  Record("StopMusicFile", {});
  music_.clear();
  return 0;
}
int ScriptedBackend::OpenReadFile(const char* path, int mode) {
  Record("OpenReadFile", {double(mode)}, path);
  return files_.Open(path);
}
int ScriptedBackend::ReadFileChar(int file) {
  // Not recorded: a stage start makes 9000 of these.
  return files_.ReadChar(file);
}
int ScriptedBackend::CloseReadFile(int file) {
  Record("CloseReadFile", {double(file)});
  return files_.Close(file);
}

}  // namespace kit
