#include "kit/sdl/music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "kit/kit.h"
#include "kit/regular_file.h"
#include "kit/sdl/midi_synth.h"
#include "kit/sdl/warn_once.h"

namespace kit::sdl {
namespace {

// General MIDI SoundFonts from Debian packages, first found first: timgm6mb-soundfont (6 MB, the
// package's dependency) before fluid-soundfont-gm, whose 142 MB FluidSynth keeps in memory and
// which would take the game far past its 100 MB; default-GM.sf2 is whichever the system chose.
constexpr std::array<const char*, 3> kSoundFonts = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

// CAGERUNNER_SOUNDFONT names the one SoundFont to play with instead of the system's, so a player
// can choose another and a test can take it away.
constexpr const char* kSoundFontVariable = "CAGERUNNER_SOUNDFONT";

const char* FindSoundFont() {
  if (const char* chosen = SDL_getenv(kSoundFontVariable)) return chosen;
  for (const char* file : kSoundFonts) {
    std::string error;
    if (IsRegularFile(file, error)) return file;
  }
  return nullptr;
}

struct MusicDeleter {
  void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

constexpr int kWaitStepMs = 10;
constexpr int kRate = 44100;
// A Standard MIDI file of a few minutes is some kilobytes; anything this large is no tune of
// ours, and reading it would stall the stage start.
constexpr std::size_t kMostMusicBytes = 16u << 20;

bool IsMidiFile(std::string_view bytes) { return bytes.substr(0, 4) == "MThd"; }

// The synthesiser, shared by the game's thread and the audio thread.
struct SynthSlot {
  explicit SynthSlot(std::unique_ptr<MidiSynth> s) : synth(std::move(s)) {}
  std::mutex mutex;
  const std::unique_ptr<MidiSynth> synth;

  // SDL_mixer's music hook, on the audio thread.
  static void Mix(void* self, Uint8* stream, int bytes) {
    auto& slot = *static_cast<SynthSlot*>(self);
    std::lock_guard lock(slot.mutex);
    slot.synth->Render(stream, bytes);
  }
};

}  // namespace

struct MusicPlayer::Impl {
  enum class Device { kClosed, kOpen, kFailed };

  bool enabled;
  Device device = Device::kClosed;
  std::string currentBytes;  // the file `current` plays from, so it outlives `current`
  std::unique_ptr<Mix_Music, MusicDeleter> current;  // music that is no MIDI, through SDL_mixer
  std::unique_ptr<SynthSlot> midi;  // MIDI through our synthesiser, when it can be made
  bool hooked = false;
  bool soundFontPresent = false;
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
    const char* soundFont = FindSoundFont();
    std::string notThere;
    soundFontPresent = soundFont && IsRegularFile(soundFont, notThere);
    if (soundFontPresent) {
      // Debian's SDL2_mixer ignores SDL_SOUNDFONTS alone, so the SoundFont is named explicitly.
      Mix_SetSoundFonts(soundFont);
    }
    if (!soundFont) {
      warn("no General MIDI SoundFont (install timgm6mb-soundfont); the music is silent");
    } else if (!soundFontPresent) {
      warn(std::string("no SoundFont at ") + soundFont + " (" + kSoundFontVariable + ": " +
           notThere + "); the music is silent");
    }
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
      warn(std::string("cannot open the audio device, the game plays in silence: ") +
           Mix_GetError());
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    device = Device::kOpen;
    if (soundFontPresent) {
      // The SoundFont is read here, once, with the device: every later tune starts at once.
      std::string why;
      if (auto synth = MidiSynth::Load(soundFont, kRate, why)) {
        midi = std::make_unique<SynthSlot>(std::move(synth));
      } else {
        warn(why + "; MIDI goes through SDL2_mixer");
      }
    }
    return true;
  }

  // Our synthesiser or SDL_mixer's own music player feeds the music stream.
  void HookSynth(bool on) {
    if (on == hooked) return;
    Mix_HookMusic(on ? &SynthSlot::Mix : nullptr, on ? midi.get() : nullptr);
    hooked = on;
  }

  // Plays a MIDI tune through our synthesiser; false, with the reason, when it cannot be played.
  bool PlayMidi(std::string_view tune, bool repeat, std::string& error) {
    HookSynth(true);
    std::lock_guard lock(midi->mutex);
    return midi->synth->Play(tune, repeat, error);
  }

  bool Playing() {
    if (current) return Mix_PlayingMusic() != 0;
    if (!midi) return false;
    std::lock_guard lock(midi->mutex);
    return midi->synth->Playing();
  }

  void Stop() {
    if (midi) {
      std::lock_guard lock(midi->mutex);
      midi->synth->Stop();
    }
    if (!current) return;
    Mix_HaltMusic();
    current.reset();
    currentBytes.clear();
  }

  void CloseDevice() {
    Stop();
    if (device == Device::kOpen) {
      HookSynth(false);
      Mix_CloseAudio();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    midi.reset();
    device = Device::kClosed;
  }
};

MusicPlayer::MusicPlayer(bool enabled) : impl_(std::make_unique<Impl>()) {
  impl_->enabled = enabled;
}

MusicPlayer::~MusicPlayer() { Shutdown(); }

int MusicPlayer::Play(const std::filesystem::path& file, int playType,
                      const std::function<bool()>& pump) {
  Impl& d = *impl_;
  d.Stop();
  if (!d.enabled || !d.OpenDevice()) return -1;
  const bool repeat = playType == kPlayLoop;
  // Read once, whole, and only from a regular file of a tune's size.
  std::string error;
  std::optional<std::string> bytes = ReadRegularFile(file, kMostMusicBytes, error);
  if (!bytes) {
    d.warn("cannot play " + file.string() + ": " + error);
    return -1;
  }
  if (d.midi && IsMidiFile(*bytes)) {
    if (!d.PlayMidi(*bytes, repeat, error)) {
      d.warn("cannot play " + file.string() + ": " + error);
      return -1;
    }
  } else if (IsMidiFile(*bytes) && !d.soundFontPresent) {
    // Said already when the device opened; SDL_mixer would only go looking for a SoundFont.
    return -1;
  } else {
    // Anything else goes through SDL_mixer, which tells the kind of music by the file's first
    // bytes, not its name, so a broken file is refused here instead of playing as silence.
    d.HookSynth(false);
    d.currentBytes = std::move(*bytes);
    SDL_RWops* source = SDL_RWFromConstMem(d.currentBytes.data(), int(d.currentBytes.size()));
    if (source == nullptr) {
      d.warn("cannot play " + file.string() + ": " + SDL_GetError());
      return -1;
    }
    d.current.reset(Mix_LoadMUS_RW(source, SDL_TRUE));
    if (!d.current) {
      d.warn("cannot play " + file.string() + ": " + Mix_GetError());
      d.currentBytes.clear();
      return -1;
    }
    // SDL_mixer counts loops after the first play: 0 plays once, -1 repeats without end.
    if (Mix_PlayMusic(d.current.get(), repeat ? -1 : 0) != 0) {
      d.warn("cannot play " + file.string() + ": " + Mix_GetError());
      d.current.reset();
      d.currentBytes.clear();
      return -1;
    }
  }
  if (playType == kPlayWait) {
    // Waits for the end while the window keeps answering; a closed window stops the wait.
    while (d.Playing()) {
      if (pump && !pump()) return 0;
      SDL_Delay(kWaitStepMs);
    }
    d.Stop();
  }
  return 0;
}

int MusicPlayer::Stop() {
  impl_->Stop();
  return 0;
}

void MusicPlayer::Shutdown() { impl_->CloseDevice(); }

}  // namespace kit::sdl
