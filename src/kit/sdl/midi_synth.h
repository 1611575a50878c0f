// MIDI tunes through one FluidSynth synthesiser whose SoundFont is loaded once. SDL_mixer's own
// MIDI music makes a synthesiser, and reads the whole SoundFont again, for every tune it loads:
// tens to hundreds of milliseconds at every stage start and every retry.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

namespace kit::sdl {

class MidiSynth {
 public:
  // A synthesiser with `soundFont` loaded, for `rate` samples a second of 16-bit stereo; nullptr
  // with the reason in `error`. Slow, since it reads the whole SoundFont; callable on any thread.
  static std::unique_ptr<MidiSynth> Load(const std::string& soundFont, int rate,
                                         std::string& error);
  ~MidiSynth();
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

  // Starts the tune (the bytes of a MIDI file) in place of any other: once, or with `repeat`
  // over and over. False, with the reason in `error`, when FluidSynth refuses it or cannot read
  // its tracks.
  bool Play(std::string_view midiFile, bool repeat, std::string& error);
  // Stops the tune, silences every voice and resets the channels for the next tune.
  void Stop();
  bool Playing() const;
  // Writes the next `bytes` bytes of 16-bit stereo sound into `stream`.
  void Render(Uint8* stream, int bytes);

 private:
  struct Fluid;
  explicit MidiSynth(std::unique_ptr<Fluid> fluid);
  std::unique_ptr<Fluid> fluid_;
};

}  // namespace kit::sdl
