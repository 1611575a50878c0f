// Placeholder until music lands: silence.
#include "kit/sdl/music.h"

namespace kit::sdl {
struct MusicPlayer::Impl {};
MusicPlayer::MusicPlayer(bool) {}
MusicPlayer::~MusicPlayer() = default;
int MusicPlayer::Play(const std::filesystem::path&, int, const std::function<bool()>&) { return -1; }
int MusicPlayer::Stop() { return 0; }
void MusicPlayer::Shutdown() {}
}  // namespace kit::sdl
