#include "kit/sdl/music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <system_error>

#include "kit/sdl/warn_once.h"

namespace kit::sdl {
namespace {

// General MIDI SoundFonts from Debian packages, best first: fluid-soundfont-gm sounds fuller,
// timgm6mb-soundfont is small; default-GM.sf2 is whichever the system chose.
constexpr std::array<const char*, 3> kSoundFonts = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

const char* FindSoundFont() {
  for (const char* file : kSoundFonts) {
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  return nullptr;
}

struct MusicDeleter {
  void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

constexpr int kPlayAndWait = 0;
constexpr int kPlayRepeating = 3;
constexpr int kWaitStepMs = 10;

}  // namespace

struct MusicPlayer::Impl {
  enum class Device { kClosed, kOpen, kFailed };

  bool enabled;
  Device device = Device::kClosed;
  std::unique_ptr<Mix_Music, MusicDeleter> current;
  WarnOnce warn;

  // Opens the audio device the first time music is asked for; a failure is remembered, so a
  // machine without sound asks only once and then stays silent.
  bool OpenDevice() {
    if (device != Device::kClosed) return device == Device::kOpen;
    device = Device::kFailed;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      warn(std::string("no audio, the game plays in silence: ") + SDL_GetError());
      return false;
    }
    if ((Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) == 0) {
      warn(std::string("SDL2_mixer cannot play MIDI: ") + Mix_GetError());
    }
    // Debian's SDL2_mixer ignores SDL_SOUNDFONTS alone, so the SoundFont is named explicitly.
    if (const char* soundFont = FindSoundFont()) {
      Mix_SetSoundFonts(soundFont);
    } else {
      warn("no General MIDI SoundFont (install timgm6mb-soundfont); the music is silent");
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      warn(std::string("cannot open the audio device, the game plays in silence: ") +
           Mix_GetError());
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    device = Device::kOpen;
    return true;
  }

  void Stop() {
    if (!current) return;
    Mix_HaltMusic();
    current.reset();
  }

  void CloseDevice() {
    Stop();
    if (device == Device::kOpen) {
      Mix_CloseAudio();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device = Device::kClosed;
  }
};

MusicPlayer::MusicPlayer(bool enabled) : impl_(std::make_unique<Impl>()) {
  impl_->enabled = enabled;
}

MusicPlayer::~MusicPlayer() { Shutdown(); }

int MusicPlayer::Play(const std::filesystem::path& file, int playType,
                      const std::function<bool()>& pump) {
  impl_->Stop();
  if (!impl_->enabled || !impl_->OpenDevice()) return -1;
  // The kind of music is told by the file's first bytes, not its name, so a broken file is
  // refused here instead of playing as silence.
  SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
  if (source == nullptr) {
    impl_->warn("cannot play " + file.string() + ": " + SDL_GetError());
    return -1;
  }
  impl_->current.reset(Mix_LoadMUS_RW(source, SDL_TRUE));
  if (!impl_->current) {
    impl_->warn("cannot play " + file.string() + ": " + Mix_GetError());
    return -1;
  }
  // SDL_mixer counts loops after the first play: 0 plays once, -1 repeats without end.
  const int loops = playType == kPlayRepeating ? -1 : 0;
  if (Mix_PlayMusic(impl_->current.get(), loops) != 0) {
    impl_->warn("cannot play " + file.string() + ": " + Mix_GetError());
    impl_->current.reset();
    return -1;
  }
  if (playType == kPlayAndWait) {
    // Waits for the end while the window keeps answering; a closed window stops the wait.
    while (Mix_PlayingMusic()) {
      if (pump && !pump()) return 0;
      SDL_Delay(kWaitStepMs);
    }
    impl_->Stop();
  }
  return 0;
}

int MusicPlayer::Stop() {
  impl_->Stop();
  return 0;
}

void MusicPlayer::Shutdown() { impl_->CloseDevice(); }

}  // namespace kit::sdl
