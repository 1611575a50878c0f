// The SDL backend: the game's window (or a headless surface), frames and their pacing, messages,
// keyboard, pictures, files, and the text and music parts behind their own classes.
#include "kit/sdl/sdl_backend.h"

#include <SDL_image.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "kit/data_path.h"
#include "kit/file_table.h"
#include "kit/sdl/frame_pacer.h"
#include "kit/sdl/gamepad.h"
#include "kit/sdl/handle_table.h"
#include "kit/sdl/image_store.h"
#include "kit/sdl/keyboard.h"
#include "kit/sdl/music.h"
#include "kit/sdl/screen.h"
#include "kit/sdl/stop_signals.h"
#include "kit/sdl/text.h"
#include "kit/sdl/window_state.h"
#include "kit/turn_degrees.h"

namespace kit::sdl {
namespace {

constexpr int kFramesPerSecond = 60;  // the game's speeds are tuned for 60 steps a second

// Waits `ticks` of the performance counter: sleeps most of the way, then yields through the last
// fraction of a millisecond, because a sleep can overshoot and miss the frame's moment.
void WaitTicks(Uint64 ticks) {
  const Uint64 perSecond = SDL_GetPerformanceFrequency();
  const Uint64 end = SDL_GetPerformanceCounter() + ticks;
  for (Uint64 now = SDL_GetPerformanceCounter(); now < end; now = SDL_GetPerformanceCounter()) {
    const Uint64 leftMicros = (end - now) * 1'000'000 / perSecond;
    if (leftMicros > 600) {
      std::this_thread::sleep_for(std::chrono::microseconds(leftMicros - 500));
    } else {
      std::this_thread::yield();
    }
  }
}

// Set by std::exit before static objects (the kit's current backend among them) are destroyed.
std::atomic<bool> processExiting{false};
// What a backend leaves behind at exit stays reachable, so leak checkers do not report it.
// Volatile, because an optimiser drops a store to a variable that is never read, and the leak
// checker then finds the backend's memory unreachable.
void* volatile leftToTheSystem = nullptr;

void NoteProcessExit() {
  static const bool registered = [] {
    std::atexit([] { processExiting = true; });
    return true;
  }();
  (void)registered;
}

bool ShowsNothing(const char* videoDriver) {
  return videoDriver &&
         (std::strcmp(videoDriver, "offscreen") == 0 || std::strcmp(videoDriver, "dummy") == 0);
}

}  // namespace

struct SdlBackend::Impl {
  explicit Impl(SdlOptions opts) : options(opts) {}

  bool Running() const { return screen != nullptr; }
  // Handles what is queued; with `untilActive`, also waits while the window is inactive.
  void ProcessEvents(bool untilActive);
  // True when the window should be shown again.
  bool HandleEvent(const SDL_Event& event);
  void Shutdown();

  SdlOptions options;
  bool windowed = false;
  bool sdlStarted = false;
  bool startFailed = false;  // the last Init could not open the window
  std::unique_ptr<Screen> screen;
  WindowState window;
  Keyboard keyboard;
  Gamepads gamepads;
  std::optional<FramePacer> pacer;
  std::unique_ptr<TextRenderer> text;
  std::unique_ptr<MusicPlayer> music;
  ImageStore images;
  HandleTable handles;
  FileTable files;
  bool keepFrames = false;
  // Frames shown since the kit started, for the pacing report (CAGERUNNER_FRAME_STATS).
  long framesShown = 0;
  Uint64 firstShown = 0;
  SurfacePtr lastFrame;
  bool hasLastFrame = false;
};

bool SdlBackend::Impl::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      window.Close();
      screen->Hide();
      return false;
    case SDL_WINDOWEVENT: {
      // Headless there is no window, so no event can make the game wait.
      if (options.headless || event.window.windowID != screen->WindowId()) return false;
      const bool showAgain = window.OnWindowEvent(event.window);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        keyboard.Reset();
        gamepads.Reset();
      }
      if (window.Closed()) screen->Hide();
      return showAgain;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (keyboard.OnKeyEvent(event.key)) screen->ToggleFullscreen();
      return false;
    default:
      gamepads.OnEvent(event);
      return false;
  }
}

void SdlBackend::Impl::ProcessEvents(bool untilActive) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  if (StopRequested() && !window.Closed()) {
    // SIGTERM or SIGINT: the game ends as when its window is closed.
    window.Close();
    screen->Hide();
  }
  if (window.Closed() && StopRequested()) StopTaken();
  while (untilActive && window.Inactive()) {
    if (!SDL_WaitEvent(&event)) return;
    if (HandleEvent(event)) screen->ShowAgain();
  }
}

void SdlBackend::Impl::Shutdown() {
  if (framesShown > 1 && SDL_getenv("CAGERUNNER_FRAME_STATS")) {
    double seconds =
        double(SDL_GetPerformanceCounter() - firstShown) / double(SDL_GetPerformanceFrequency());
    std::fprintf(stderr, "kit: %ld frames shown in %.2f s (%.1f per second)\n", framesShown,
                 seconds, double(framesShown - 1) / seconds);
  }
  framesShown = 0;
  files.CloseAll();
  // Pictures and text hold textures of the renderer, so they go before the screen.
  handles.Clear();
  images.Clear();
  if (music) music->Shutdown();
  music.reset();
  if (text) text->DropTextures();
  text.reset();
  screen.reset();
  pacer.reset();
  gamepads.Stop();
  if (sdlStarted) SDL_Quit();
  sdlStarted = false;
}

SdlBackend::SdlBackend(SdlOptions options) : impl_(std::make_unique<Impl>(options)) {}

SdlBackend::~SdlBackend() {
  if (processExiting) {
    // The process is ending inside std::exit (the game's own exit, or Xlib's when the display's
    // connection broke): the window system may be gone and any call into it could block for
    // good. Stop the music, free what is only memory and leave the rest to the operating system.
    // fontconfig's patterns point into their own memory by offsets, which a leak checker cannot
    // follow, so its configuration is freed, not left.
    if (impl_->music) impl_->music->Shutdown();
    if (impl_->text) impl_->text->CloseFontLookup();
    leftToTheSystem = impl_.release();
    return;
  }
  impl_->Shutdown();
}

const SDL_Surface* SdlBackend::LastFrame() const {
  return impl_->hasLastFrame ? impl_->lastFrame.get() : nullptr;
}

void SdlBackend::KeepLastFrame(bool keep) { impl_->keepFrames = keep; }

bool SdlBackend::SaveLastFrame(const std::filesystem::path& png) const {
  const SDL_Surface* frame = LastFrame();
  if (!frame) {
    std::fprintf(stderr, "kit: no frame to save as %s\n", png.c_str());
    return false;
  }
  if (IMG_SavePNG(const_cast<SDL_Surface*>(frame), png.c_str()) != 0) {
    std::fprintf(stderr, "kit: cannot write %s: %s\n", png.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

int SdlBackend::DecodedPictureCount() const { return impl_->images.DecodeCount(); }

bool SdlBackend::StartFailed() const { return impl_->startFailed; }

int SdlBackend::ChangeWindowMode(int windowed) {
  impl_->windowed = windowed != 0;
  if (impl_->screen) impl_->screen->SetFullscreen(!impl_->windowed);
  return 0;
}

int SdlBackend::Init() {
  Impl& d = *impl_;
  if (d.Running()) return 0;
  d.startFailed = true;
  CatchStopSignals();
  if (d.options.headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    NameWindowsAfterMenuEntry();
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "kit: cannot start the display: %s\n", SDL_GetError());
    return -1;
  }
  d.sdlStarted = true;
  NoteProcessExit();
  if (!d.options.headless && !SDL_getenv("SDL_VIDEODRIVER") &&
      ShowsNothing(SDL_GetCurrentVideoDriver())) {
    // With no display at all SDL falls back to a driver that shows nothing: the game would run
    // unseen, with no window to close.
    std::fputs("kit: no display to open the game's window on\n", stderr);
    d.Shutdown();
    return -1;
  }
  d.screen = d.options.headless ? Screen::OpenHeadless() : Screen::OpenWindow(!d.windowed);
  if (!d.screen) {
    std::fprintf(stderr, "kit: cannot open the game's window: %s\n", SDL_GetError());
    d.Shutdown();
    return -1;
  }
  d.window = WindowState();
  d.keyboard.Reset();
  if (!d.options.headless || d.options.headlessGamepads) d.gamepads.Start();
  if (!d.options.headless) d.pacer.emplace(SDL_GetPerformanceFrequency(), kFramesPerSecond);
  d.text = std::make_unique<TextRenderer>();
  d.music = std::make_unique<MusicPlayer>(d.options.audio);
  d.startFailed = false;
  return 0;
}

int SdlBackend::End() {
  impl_->Shutdown();
  return 0;
}

int SdlBackend::SelectBackBuffer(int target) { return impl_->Running() && target == -2 ? 0 : -1; }

int SdlBackend::PresentFrame() {
  Impl& d = *impl_;
  if (!d.Running()) return -1;
  d.keyboard.NewFrame();
  d.gamepads.NewFrame();
  d.ProcessEvents(false);
  if (d.window.Closed()) return -1;
  if (d.keepFrames) {
    if (!d.lastFrame) {
      d.lastFrame.reset(
          SDL_CreateRGBSurfaceWithFormat(0, Screen::kWidth, Screen::kHeight, 32, kFrameFormat));
    }
    d.hasLastFrame = d.lastFrame && d.screen->CopyFrame(*d.lastFrame);
  }
  d.screen->FinishFrame();
  if (d.pacer) WaitTicks(d.pacer->WaitBefore(SDL_GetPerformanceCounter()));
  d.screen->Present();
  Uint64 now = SDL_GetPerformanceCounter();
  if (d.pacer) d.pacer->FrameShown(now);
  if (d.framesShown++ == 0) d.firstShown = now;
  return 0;
}

int SdlBackend::PumpMessages() {
  Impl& d = *impl_;
  if (!d.Running()) return -1;
  d.ProcessEvents(true);
  return d.window.Closed() ? -1 : 0;
}

int SdlBackend::ClearScreen() {
  if (!impl_->Running()) return -1;
  impl_->screen->Clear();
  return 0;
}

int SdlBackend::ReadKeyboard(char* keys256) {
  int count = 0;
  if (!impl_->Running()) {
    std::memset(keys256, 0, 256);
    return -1;
  }
  const Uint8* state = SDL_GetKeyboardState(&count);
  impl_->keyboard.Read(state, count, keys256);
  impl_->gamepads.AddKeys(keys256);
  return 0;
}

int SdlBackend::IsKeyDown(int code) {
  if (code < 0 || code > 255) return 0;
  char keys[256];
  ReadKeyboard(keys);
  return keys[code];
}

int SdlBackend::LoadImage(const char* path, int /*mode*/) {
  Impl& d = *impl_;
  if (!d.Running() || !path) return -1;
  std::shared_ptr<Picture> picture = d.images.Load(ResolveGamePath(path));
  return picture ? d.handles.Add(std::move(picture)) : -1;
}

int SdlBackend::ReleaseHandle(int handle) {
  HandleTable::Entry entry;
  if (!impl_->handles.Remove(handle, entry)) return -1;
  if (auto* picture = std::get_if<std::shared_ptr<Picture>>(&entry)) {
    impl_->images.Release(std::move(*picture));
  }
  return 0;
}

int SdlBackend::DrawImage(int x, int y, int image, int transparent) {
  Picture* picture = impl_->handles.PictureAt(image);
  if (!picture || !impl_->Running()) return -1;
  const SDL_Rect dst{x, y, picture->Width(), picture->Height()};
  picture->Draw(impl_->screen->Renderer(), dst, transparent != 0, 0.0, false);
  return 0;
}

int SdlBackend::DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent) {
  Picture* picture = impl_->handles.PictureAt(image);
  if (!picture || !impl_->Running()) return -1;
  const SDL_Rect dst{x1, y1, x2 - x1, y2 - y1};
  picture->Draw(impl_->screen->Renderer(), dst, transparent != 0, 0.0, false);
  return 0;
}

int SdlBackend::DrawImageRotated(int cx, int cy, double scale, double angle, int image,
                                 int transparent, int flip) {
  Picture* picture = impl_->handles.PictureAt(image);
  if (!picture || !impl_->Running()) return -1;
  if (!(scale > 0.0)) return 0;
  const int w = static_cast<int>(std::lround(picture->Width() * scale));
  const int h = static_cast<int>(std::lround(picture->Height() * scale));
  const SDL_Rect dst{cx - w / 2, cy - h / 2, w, h};
  picture->Draw(impl_->screen->Renderer(), dst, transparent != 0, TurnDegrees(angle), flip != 0);
  return 0;
}

int SdlBackend::DrawText(int x, int y, const char* text, KitColor color, KitColor /*edgeColor*/) {
  Impl& d = *impl_;
  if (!d.Running() || !text) return -1;
  std::shared_ptr<const Font> font = d.text->DefaultFont();
  if (!font) return -1;
  return d.text->Draw(d.screen->Renderer(), *font, x, y, text, color);
}

int SdlBackend::CreateFontToHandle(const char* face, int size, int thickness, int fontType,
                                   int /*charSet*/, int edgeSize, int italic, int /*handle*/) {
  Impl& d = *impl_;
  if (!d.Running() || !face) return -1;
  std::shared_ptr<const Font> font =
      d.text->OpenFont(face, size, thickness, fontType, edgeSize, italic);
  return font ? d.handles.Add(std::move(font)) : -1;
}

int SdlBackend::DrawTextWithFont(int x, int y, const char* text, KitColor color, int font,
                                 KitColor /*edgeColor*/, int /*vertical*/) {
  Impl& d = *impl_;
  const Font* held = d.handles.FontAt(font);
  if (!held || !d.Running() || !text) return -1;
  return d.text->Draw(d.screen->Renderer(), *held, x, y, text, color);
}

int SdlBackend::PlayMusicFile(const char* path, int playType) {
  Impl& d = *impl_;
  if (!d.music || !path) return -1;
  return d.music->Play(ResolveGamePath(path), playType, [this] { return PumpMessages() == 0; });
}

int SdlBackend::StopMusicFile() { return impl_->music ? impl_->music->Stop() : 0; }

int SdlBackend::OpenReadFile(const char* path, int /*mode*/) {
  return path ? impl_->files.Open(path) : 0;
}

int SdlBackend::ReadFileChar(int file) { return impl_->files.ReadChar(file); }

int SdlBackend::CloseReadFile(int file) { return impl_->files.Close(file); }

int SdlBackend::LiveHandleCount() const { return impl_->handles.Count(); }

int SdlBackend::OpenFileCount() const { return impl_->files.OpenCount(); }

}  // namespace kit::sdl
