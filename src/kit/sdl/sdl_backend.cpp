// Placeholder until the SDL backend lands: every operation fails.
#include "kit/sdl/sdl_backend.h"

namespace kit::sdl {
struct SdlBackend::Impl {};
SdlBackend::SdlBackend(SdlOptions) {}
SdlBackend::~SdlBackend() = default;
const SDL_Surface* SdlBackend::LastFrame() const { return nullptr; }
bool SdlBackend::SaveLastFrame(const std::filesystem::path&) const { return false; }
int SdlBackend::ChangeWindowMode(int) { return -1; }
int SdlBackend::Init() { return -1; }
int SdlBackend::End() { return -1; }
int SdlBackend::SelectBackBuffer(int) { return -1; }
int SdlBackend::PresentFrame() { return -1; }
int SdlBackend::PumpMessages() { return -1; }
int SdlBackend::ClearScreen() { return -1; }
int SdlBackend::ReadKeyboard(char*) { return -1; }
int SdlBackend::IsKeyDown(int) { return 0; }
int SdlBackend::LoadImage(const char*, int) { return -1; }
int SdlBackend::ReleaseHandle(int) { return -1; }
int SdlBackend::DrawImage(int, int, int, int) { return -1; }
int SdlBackend::DrawImageStretched(int, int, int, int, int, int) { return -1; }
int SdlBackend::DrawImageRotated(int, int, double, double, int, int, int) { return -1; }
int SdlBackend::DrawText(int, int, const char*, KitColor, KitColor) { return -1; }
int SdlBackend::CreateFontToHandle(const char*, int, int, int, int, int, int, int) { return -1; }
int SdlBackend::DrawTextWithFont(int, int, const char*, KitColor, int, KitColor, int) { return -1; }
int SdlBackend::PlayMusicFile(const char*, int) { return -1; }
int SdlBackend::StopMusicFile() { return -1; }
int SdlBackend::OpenReadFile(const char*, int) { return 0; }
int SdlBackend::ReadFileChar(int) { return 0; }
int SdlBackend::CloseReadFile(int) { return -1; }
int SdlBackend::LiveHandleCount() const { return 0; }
int SdlBackend::OpenFileCount() const { return 0; }
}  // namespace kit::sdl
