// Arbitrary bytes as a picture and as a tune, through the SDL kit headless: the file is written to
// disk, loaded with LoadImage and drawn the ways the game draws (plain, stretched, rotated at the
// sprites' small scales), then started with PlayMusicFile on SDL's dummy audio driver and stopped.
// Whatever the bytes, the kit must refuse or show them without leaving its memory or leaking.
#include <SDL_mixer.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "headless_kit.h"
#include "kit/backend.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch;
std::atomic<int> mixesDone{0};

void CountMix(void*, Uint8*, int) { ++mixesDone; }

void Write(const fs::path& file, const uint8_t* data, size_t size) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
}

void DrawPicture(const std::string& name) {
  const int picture = LoadImage(name.c_str(), 0);
  if (picture == -1) return;
  ClearScreen();
  DrawImage(0, 0, picture, 1);
  DrawImage(-700, 100, picture, 0);
  DrawImageStretched(0, 0, 639, 479, picture, 0);
  DrawImageStretched(200, 50, 440, 330, picture, 1);
  // The cage and the runner's sprites: tiny scales, upright and turned upside down.
  DrawImageRotated(165, 455, 0.03, 0.0, picture, 1, 0);
  DrawImageRotated(165, 455, 0.03, 141.37166943, picture, 1, 0);
  DrawImageRotated(165, 465, 0.015, 0.0, picture, 1, 0);
  ReleaseHandle(picture);
}

void PlayTune(const std::string& name) {
  if (PlayMusicFile(name.c_str(), 1) == 0) {
    // FluidSynth reads the tune's events only when the mixer first asks it for sound, on the
    // audio thread. A mix under way as the tune started may have missed it; the next one has not.
    const int before = mixesDone;
    Mix_SetPostMix(CountMix, nullptr);
    for (int waited = 0; mixesDone - before < 2 && waited < 200; ++waited) SDL_Delay(1);
  }
  StopMusicFile();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratch = fuzz::UseScratchData("cage-fuzz-media");
  fuzz::StartHeadlessKit(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A new name every time: the kit rightly shares a picture already loaded from the same path.
  static unsigned serial = 0;
  const std::string stem = "input" + std::to_string(serial++);
  const std::string picture = stem + ".png";
  const std::string tune = stem + ".mid";
  Write(scratch / picture, data, size);
  Write(scratch / tune, data, size);
  DrawPicture(picture);
  PlayTune(tune);
  fs::remove(scratch / picture);
  fs::remove(scratch / tune);
  return 0;
}
