/*
 * Records a frame's draw calls in current_ and compares them slot by slot with last_. Draw either
 * answers from the old record or sends the held calls and then its own; after that holding_ stays
 * false until PresentFrame. PresentFrame chooses between the last picture and a newly drawn one,
 * then swaps the two lists and resets the flags for the next frame. Fonts are made at once and
 * recorded only for comparison. Calls that may change a handle or the screen go through Unsettle
 * first, while input, music and file calls pass straight on.
 */
#include "kit/unchanged_frames.h"

#include <algorithm>

namespace kit {
namespace {

// Keys of fonts made in the frame lie above every handle number.
constexpr long long kMadeFont = 1LL << 40;

}  // namespace

// The second font made in a frame gets the key 2^40 + 1 whatever its handle, so two frames whose
// fonts got different numbers still compare as equal.
long long UnchangedFrames::FontKey(int handle) const {
  const auto made = std::find(fontsMade_.begin(), fontsMade_.end(), handle);
  if (made == fontsMade_.end()) return handle;
  return kMadeFont + (made - fontsMade_.begin());
}

// Keys are looked up in this frame's fontsMade_, so held calls must be sent before PresentFrame
// clears that list.
int UnchangedFrames::Actual(long long key) const {
  return key >= kMadeFont ? fontsMade_.at(static_cast<std::size_t>(key - kMadeFont))
                          : static_cast<int>(key);
}

UnchangedFrames::Call& UnchangedFrames::NextCall(Op op, const std::array<long long, 7>& ints,
                                                 std::string_view text,
                                                 const std::array<double, 2>& reals) {
  // A reused slot still holds an older frame's call, so every field is written anew. count_ is
  // left for the caller to advance once the call has been compared.
  if (count_ == current_.size()) current_.emplace_back();
  Call& call = current_[count_];
  call.op = op;
  call.ints = ints;
  call.reals = reals;
  call.text.assign(text);
  call.result = 0;
  return call;
}

// last_ can have more slots than the last frame used, left from longer frames; the lastCount_
// bound keeps those from matching.
bool UnchangedFrames::Repeats(std::size_t at) const {
  return holding_ && lastUsable_ && !unsettled_ && at < lastCount_ &&
         last_[at].SameAs(current_[at]);
}

int UnchangedFrames::Draw(Op op, const std::array<long long, 7>& ints, std::string_view text,
                          const std::array<double, 2>& reals) {
  Call& call = NextCall(op, ints, text, reals);
  if (Repeats(count_)) {
    call.result = last_[count_].result;
  } else {
    SendHeld();  // the calls before this one
    call.result = Send(call);
  }
  // Advanced only now: SendHeld stops before count_, so counting this call earlier would send it
  // twice.
  ++count_;
  return call.result;
}

int UnchangedFrames::Send(const Call& call) {
  const auto& n = call.ints;
  const auto i = [&](int index) { return static_cast<int>(n[index]); };
  switch (call.op) {
    case Op::kClear:
      return inner_.ClearScreen();
    case Op::kImage:
      return inner_.DrawImage(i(0), i(1), i(2), i(3));
    case Op::kStretched:
      return inner_.DrawImageStretched(i(0), i(1), i(2), i(3), i(4), i(5));
    case Op::kRotated:
      return inner_.DrawImageRotated(i(0), i(1), call.reals[0], call.reals[1], i(2), i(3), i(4));
    case Op::kText:
      return inner_.DrawText(i(0), i(1), call.text.c_str(), static_cast<KitColor>(n[2]),
                             static_cast<KitColor>(n[3]));
    case Op::kTextWithFont:
      return inner_.DrawTextWithFont(i(0), i(1), call.text.c_str(), static_cast<KitColor>(n[2]),
                                     Actual(n[3]), static_cast<KitColor>(n[4]), i(5));
    case Op::kReleaseFont:
      return inner_.ReleaseHandle(Actual(n[0]));
    case Op::kMakeFont:
      return call.result;  // made when the game asked
  }
  return -1;
}

void UnchangedFrames::SendHeld() {
  if (!holding_) return;
  holding_ = false;
  // The results are dropped, as the game already got its answers when it made the calls.
  for (std::size_t at = 0; at < count_; ++at) Send(current_[at]);
}

void UnchangedFrames::Unsettle() {
  unsettled_ = true;
  // Calls already made may have drawn what the handles showed before: they are sent now, and the
  // next frame cannot be compared with this one. A clear draws no handle: it stays held, so that
  // the last picture stays on screen while the backend waits for a picture or a file (a page
  // loading a stage over a slow link shows the last frame, not a black one).
  const bool onlyClears =
      std::all_of(current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(count_),
                  [](const Call& call) { return call.op == Op::kClear; });
  // Also taken when the frame has no calls yet: a picture loaded before the first draw leaves
  // staleCalls_ false, so the next frame can still be compared with this one.
  if (onlyClears) return;
  SendHeld();
  staleCalls_ = true;
}

int UnchangedFrames::PresentFrame() {
  int result = 0;
  // The counts must match too. If the last frame made five calls and this one stops after the same
  // first three, those three are still held here, but the picture differs and they have to be
  // drawn.
  if (holding_ && lastUsable_ && !unsettled_ && count_ == lastCount_) {
    // The fonts this frame made are released as the game asked; nothing is drawn.
    for (std::size_t at = 0; at < count_; ++at) {
      // CreateFontToHandle made these fonts for real even though the frame is kept; without this
      // their handles would pile up frame after frame.
      if (current_[at].op == Op::kReleaseFont) Send(current_[at]);
    }
    result = inner_.PresentLastPicture();
    ++kept_;
  } else {
    SendHeld();
    result = inner_.PresentFrame();
  }
  // A frame that drew before a handle changed may show the old contents, so the next frame must
  // not be matched against it.
  lastUsable_ = !staleCalls_;
  unsettled_ = false;
  staleCalls_ = false;
  holding_ = true;
  // Swapping keeps the slots of both lists for reuse; lastCount_ says how many of them belong to
  // the frame just ended.
  last_.swap(current_);
  lastCount_ = count_;
  count_ = 0;
  fontsMade_.clear();
  return result;
}

int UnchangedFrames::ClearScreen() { return Draw(Op::kClear); }

int UnchangedFrames::DrawImage(int x, int y, int image, int transparent) {
  return Draw(Op::kImage, {x, y, image, transparent});
}

int UnchangedFrames::DrawImageStretched(int x1, int y1, int x2, int y2, int image,
                                        int transparent) {
  return Draw(Op::kStretched, {x1, y1, x2, y2, image, transparent});
}

int UnchangedFrames::DrawImageRotated(int cx, int cy, double scale, double angle, int image,
                                      int transparent, int flip) {
  return Draw(Op::kRotated, {cx, cy, image, transparent, flip}, {}, {scale, angle});
}

int UnchangedFrames::DrawText(int x, int y, const char* text, KitColor color, KitColor edgeColor) {
  return Draw(Op::kText, {x, y, color, edgeColor}, text ? text : "");
}

int UnchangedFrames::DrawTextWithFont(int x, int y, const char* text, KitColor color, int font,
                                      KitColor edgeColor, int vertical) {
  if (text == nullptr) return inner_.DrawTextWithFont(x, y, text, color, font, edgeColor, vertical);
  return Draw(Op::kTextWithFont, {x, y, color, FontKey(font), edgeColor, vertical}, text);
}

int UnchangedFrames::CreateFontToHandle(const char* face, int size, int thickness, int fontType,
                                        int charSet, int edgeSize, int italic, int handle) {
  const int made =
      inner_.CreateFontToHandle(face, size, thickness, fontType, charSet, edgeSize, italic, handle);
  // The game needs a real handle at once, so the font is already made by now. A difference from
  // the last frame only sends the calls held before it.
  Call& call =
      NextCall(Op::kMakeFont, {size, thickness, fontType, charSet, edgeSize, italic, handle},
               face ? face : "");
  call.result = made;
  if (!Repeats(count_)) SendHeld();
  // A failed creation takes no place in the order, so it never gets a made-font key.
  if (made > 0) fontsMade_.push_back(made);
  ++count_;
  return made;
}

int UnchangedFrames::ReleaseHandle(int handle) {
  // A held release keeps the font alive for the held texts before it, which may still have to be
  // sent.
  if (handle > 0 && FontKey(handle) >= kMadeFont) {
    return Draw(Op::kReleaseFont, {FontKey(handle)});
  }
  // Must come before the release: held draws that use this handle have to reach the backend while
  // it still exists.
  Unsettle();
  return inner_.ReleaseHandle(handle);
}

// What a handle shows, or the whole screen, may change.
int UnchangedFrames::ChangeWindowMode(int windowed) {
  Unsettle();
  return inner_.ChangeWindowMode(windowed);
}

int UnchangedFrames::Init() {
  Unsettle();
  return inner_.Init();
}

int UnchangedFrames::End() {
  Unsettle();
  return inner_.End();
}

int UnchangedFrames::SelectBackBuffer(int target) {
  Unsettle();
  return inner_.SelectBackBuffer(target);
}

int UnchangedFrames::LoadImage(const char* path, int mode) {
  Unsettle();
  return inner_.LoadImage(path, mode);
}

// Nothing the picture shows.
int UnchangedFrames::PumpMessages() { return inner_.PumpMessages(); }
int UnchangedFrames::ReadKeyboard(char* keys256) { return inner_.ReadKeyboard(keys256); }
int UnchangedFrames::IsKeyDown(int code) { return inner_.IsKeyDown(code); }
int UnchangedFrames::PlayMusicFile(const char* path, int playType) {
  return inner_.PlayMusicFile(path, playType);
}
int UnchangedFrames::StopMusicFile() { return inner_.StopMusicFile(); }
int UnchangedFrames::OpenReadFile(const char* path, int mode) {
  return inner_.OpenReadFile(path, mode);
}
int UnchangedFrames::ReadFileChar(int file) { return inner_.ReadFileChar(file); }
int UnchangedFrames::CloseReadFile(int file) { return inner_.CloseReadFile(file); }

}  // namespace kit
