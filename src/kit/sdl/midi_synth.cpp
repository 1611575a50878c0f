#include "kit/sdl/midi_synth.h"

#include <fluidsynth.h>

namespace kit::sdl {
namespace {

// FluidSynth writes its own messages to stderr; the kit reports a failure in one line itself.
void QuietFluidSynth() {
  static const bool quiet = [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
      fluid_set_log_function(level, nullptr, nullptr);
    }
    return true;
  }();
  (void)quiet;
}

// One block of FluidSynth's, about 1.5 ms.
constexpr int kFirstFrames = 64;

}  // namespace

struct MidiSynth::Fluid {
  ~Fluid() {
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
};

MidiSynth::MidiSynth(std::unique_ptr<Fluid> fluid) : fluid_(std::move(fluid)) {}

MidiSynth::~MidiSynth() = default;

std::unique_ptr<MidiSynth> MidiSynth::Load(const std::string& soundFont, int rate,
                                           std::string& error) {
  QuietFluidSynth();
  auto fluid = std::make_unique<Fluid>();
  fluid->settings = new_fluid_settings();
  if (!fluid->settings) {
    error = "FluidSynth cannot start";
    return nullptr;
  }
  fluid_settings_setnum(fluid->settings, "synth.sample-rate", rate);
  fluid->synth = new_fluid_synth(fluid->settings);
  if (!fluid->synth) {
    error = "FluidSynth cannot start";
    return nullptr;
  }
  if (fluid_synth_sfload(fluid->synth, soundFont.c_str(), 1) == FLUID_FAILED) {
    error = "FluidSynth cannot read the SoundFont " + soundFont;
    return nullptr;
  }
  return std::unique_ptr<MidiSynth>(new MidiSynth(std::move(fluid)));
}

bool MidiSynth::Play(std::string_view midiFile, bool repeat, std::string& error) {
  Stop();
  fluid_player_t* player = new_fluid_player(fluid_->synth);
  if (!player) {
    error = "FluidSynth cannot start a player";
    return false;
  }
  // The player keeps its own copy of the bytes.
  if (fluid_player_add_mem(player, midiFile.data(), midiFile.size()) != FLUID_OK ||
      fluid_player_set_loop(player, repeat ? -1 : 1) != FLUID_OK ||
      fluid_player_play(player) != FLUID_OK) {
    delete_fluid_player(player);
    error = "FluidSynth refuses it";
    return false;
  }
  fluid_->player = player;
  // The player reads the file's tracks when it is first asked for sound, and a file it cannot
  // read ends it at once. A few samples made now find that out, instead of silence later.
  short first[2 * kFirstFrames];
  fluid_synth_write_s16(fluid_->synth, kFirstFrames, first, 0, 2, first, 1, 2);
  if (fluid_player_get_status(player) != FLUID_PLAYER_PLAYING) {
    Stop();
    error = "its tracks cannot be read";
    return false;
  }
  return true;
}

void MidiSynth::Stop() {
  if (!fluid_->player) return;
  fluid_player_stop(fluid_->player);
  delete_fluid_player(fluid_->player);
  fluid_->player = nullptr;
  fluid_synth_system_reset(fluid_->synth);
}

bool MidiSynth::Playing() const {
  return fluid_->player && fluid_player_get_status(fluid_->player) == FLUID_PLAYER_PLAYING;
}

void MidiSynth::Render(Uint8* stream, int bytes) {
  // Left samples at the even places, right ones at the odd.
  fluid_synth_write_s16(fluid_->synth, bytes / 4, stream, 0, 2, stream, 1, 2);
}

}  // namespace kit::sdl
