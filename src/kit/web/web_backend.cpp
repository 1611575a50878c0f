/*
 * Carries the kit's drawing, input, sound and file calls over to the page's cageweb_ functions,
 * filling in defaults and turning the kit's arguments into the ones the page takes. Pictures,
 * fonts and music stay on the page side, while open files are kept here as byte buffers with a
 * read position. Pad state is refreshed after each present, and both keyboard calls then merge
 * that same state with the page's keys.
 */
#include "kit/web/web_backend.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "kit/turn_degrees.h"
#include "kit/web/page_boundary.h"

namespace kit::web {
namespace {

constexpr int kDefaultFontSize = 16;
constexpr int kDefaultThickness = 6;
constexpr int kLargestFontSize = 512;
// Stage files are a few kilobytes; anything far larger is not one.
constexpr int kLargestFile = 1 << 20;

// The page hands over fetched bytes from malloc, so they must go back through free, not delete.
struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

}  // namespace

int WebBackend::ChangeWindowMode(int /*windowed*/) { return 0; }  // the page decides its size

int WebBackend::Init() { return cageweb_init(); }

// Drops files still open, but keeps the memory files and the handle counter.
int WebBackend::End() {
  files_.clear();
  cageweb_end();
  return 0;
}

int WebBackend::SelectBackBuffer(int target) { return target == -2 ? 0 : -1; }

int WebBackend::PresentFrame() { return Present(false); }

int WebBackend::PresentLastPicture() { return Present(true); }

// The poll follows the present because presenting waits for the display, so the next frame gets
// fresh readings.
int WebBackend::Present(bool unchanged) {
  const int result = cageweb_present(unchanged ? 1 : 0);
  pads_.Poll();  // the pads' state for the next frame
  return result;
}

int WebBackend::PumpMessages() { return cageweb_pump(); }

int WebBackend::ClearScreen() {
  cageweb_clear();
  return 0;
}

int WebBackend::ReadKeyboard(char* keys256) {
  cageweb_read_keys(keys256);
  // Only sets entries for held keys and clears none, so it must follow the page's fill.
  pads_.AddKeys(keys256);
  return 0;
}

int WebBackend::IsKeyDown(int code) { return cageweb_key_down(code) || pads_.Holds(code) ? 1 : 0; }

int WebBackend::LoadImage(const char* path, int /*mode*/) { return cageweb_load_image(path); }

int WebBackend::ReleaseHandle(int handle) { return cageweb_release(handle); }

int WebBackend::DrawImage(int x, int y, int image, int transparent) {
  int width = 0, height = 0;
  if (!cageweb_image_size(image, &width, &height)) return -1;
  cageweb_draw_image(image, x, y, width, height, transparent, 0.0, 0);
  return 0;
}

int WebBackend::DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent) {
  int width = 0, height = 0;
  if (!cageweb_image_size(image, &width, &height)) return -1;
  cageweb_draw_image(image, x1, y1, x2 - x1, y2 - y1, transparent, 0.0, 0);
  return 0;
}

int WebBackend::DrawImageRotated(int cx, int cy, double scale, double angle, int image,
                                 int transparent, int flip) {
  int width = 0, height = 0;
  if (!cageweb_image_size(image, &width, &height)) return -1;
  // Rounds the scaled size before centring: width 101 at scale 0.5 gives 51, so the left edge is
  // cx - 25.
  const int w = static_cast<int>(std::lround(width * scale));
  const int h = static_cast<int>(std::lround(height * scale));
  cageweb_draw_image(image, cx - w / 2, cy - h / 2, w, h, transparent, TurnDegrees(angle),
                     flip != 0);
  return 0;
}

int WebBackend::DrawText(int x, int y, const char* text, KitColor color, KitColor /*edgeColor*/) {
  return cageweb_draw_text(-1, x, y, text, color & 0xFFFFFF);
}

int WebBackend::CreateFontToHandle(const char* face, int size, int thickness, int fontType,
                                   int /*charSet*/, int /*edgeSize*/, int italic, int /*handle*/) {
  // Outline edges are not drawn: the game asks only for fonts without one.
  size = size <= 0 ? kDefaultFontSize : std::min(size, kLargestFontSize);
  thickness = thickness < 0 ? kDefaultThickness : thickness;
  // The sign test matters: -1 has every bit set and would otherwise pass as antialiased.
  const bool antialiased = fontType >= 0 && (fontType & 2) != 0;
  return cageweb_create_font(face, size, thickness, antialiased, italic != 0);
}

int WebBackend::DrawTextWithFont(int x, int y, const char* text, KitColor color, int font,
                                 KitColor /*edgeColor*/, int /*vertical*/) {
  // DrawText passes -1 for text without a font handle, so a negative handle is refused here.
  if (font < 0) return -1;
  return cageweb_draw_text(font, x, y, text, color & 0xFFFFFF);
}

int WebBackend::PlayMusicFile(const char* path, int playType) {
  return cageweb_play_music(path, playType);
}

int WebBackend::StopMusicFile() {
  cageweb_stop_music();
  return 0;
}

int WebBackend::OpenReadFile(const char* path, int /*mode*/) {
  // Memory files come first, so a linked stage is never downloaded. The handle gets its own copy,
  // which a later AddMemoryFile for the same path leaves alone.
  if (auto held = memoryFiles_.find(path); held != memoryFiles_.end()) {
    const int handle = nextFile_++;
    files_[handle].bytes.assign(held->second.begin(), held->second.end());
    return handle;
  }
  char* fetched = nullptr;
  const int size = cageweb_fetch_file(path, kLargestFile, &fetched);
  // Takes ownership before the size check, so the buffer is freed on the failure return too.
  std::unique_ptr<char, FreeDeleter> owner(fetched);
  if (size < 0) return 0;  // the page has said why on the console
  const int handle = nextFile_++;
  files_[handle].bytes.assign(fetched, fetched + size);
  return handle;
}

// Gives 0 for an unknown handle and -1 at the end. Bytes from 0x80 up come back negative, 0xE3 as
// -29.
int WebBackend::ReadFileChar(int file) {
  auto it = files_.find(file);
  if (it == files_.end()) return 0;
  OpenFile& open = it->second;
  if (open.next >= open.bytes.size()) return -1;
  return static_cast<signed char>(open.bytes[open.next++]);
}

int WebBackend::CloseReadFile(int file) { return files_.erase(file) ? 0 : -1; }

int WebBackend::LiveHandleCount() const { return cageweb_live_handles(); }

int WebBackend::OpenFileCount() const { return static_cast<int>(files_.size()); }

}  // namespace kit::web
