// Music for the SDL backend: MIDI through one FluidSynth synthesiser with a General MIDI SoundFont,
// fed into SDL2_mixer's music stream; any other kind of music through SDL2_mixer itself.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace kit::sdl {

class MusicPlayer {
 public:
  // `enabled` false: no audio at all (headless tools). Opening the device happens on first use.
  explicit MusicPlayer(bool enabled);
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Stops and frees what was playing, then plays `file`: type 1 once in the background, 3
  // repeating, 0 once and waits for the end, calling `pump` meanwhile (false from `pump` stops
  // waiting). 0, or -1 when the file cannot be played (one line on stderr, silence).
  int Play(const std::filesystem::path& file, int playType, const std::function<bool()>& pump);
  // Stops and frees the current music; nothing when there is none.
  int Stop();
  // Stops everything and closes the audio device; call it before SDL_Quit. A later Play opens
  // the device again.
  void Shutdown();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit::sdl
