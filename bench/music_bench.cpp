// Starting a stage's music, as every stage start and retry does, against the 16.7 ms of one frame
// at 60 frames a second: a tune change must not hold up the frame it happens in.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench_kit.h"
#include "kit/sdl/music.h"

namespace {

void BM_StageMusicStart(benchmark::State& state) {
  // No sound card is needed: SDL's dummy driver consumes the sound at the pace of a real one.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  kit::sdl::MusicPlayer music(true);
  const std::filesystem::path tunes[] = {bench::DataDir() / "音楽" / "てってこハムスター.mid",
                                         bench::DataDir() / "音楽" / "runMusic.mid"};
  const auto noPump = [] { return true; };
  if (music.Play(tunes[0], 1, noPump) != 0) {
    state.SkipWithError("no music could be played");
    return;
  }
  // Only the first tune reads the SoundFont.
  int next = 1;
  for (auto _ : state) {
    music.Play(tunes[next], 1, noPump);
    next ^= 1;
  }
  music.Shutdown();
}
BENCHMARK(BM_StageMusicStart)->Unit(benchmark::kMicrosecond);

}  // namespace
