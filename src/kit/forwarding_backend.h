// A backend that forwards every operation to another one; tools override the few they change
// (scripted keys over the real renderer, frame counting, screenshots).
#pragma once

#include <memory>

#include "kit/backend.h"

namespace kit {

class ForwardingBackend : public Backend {
 public:
  explicit ForwardingBackend(std::unique_ptr<Backend> inner) : inner_(std::move(inner)) {}
  Backend& Inner() { return *inner_; }

  int ChangeWindowMode(int windowed) override { return inner_->ChangeWindowMode(windowed); }
  int Init() override { return inner_->Init(); }
  int End() override { return inner_->End(); }
  int SelectBackBuffer(int target) override { return inner_->SelectBackBuffer(target); }
  int PresentFrame() override { return inner_->PresentFrame(); }
  int PumpMessages() override { return inner_->PumpMessages(); }
  int ClearScreen() override { return inner_->ClearScreen(); }
  int ReadKeyboard(char* keys256) override { return inner_->ReadKeyboard(keys256); }
  int IsKeyDown(int code) override { return inner_->IsKeyDown(code); }
  int LoadImage(const char* path, int mode) override { return inner_->LoadImage(path, mode); }
  int ReleaseHandle(int handle) override { return inner_->ReleaseHandle(handle); }
  int DrawImage(int x, int y, int image, int transparent) override {
    return inner_->DrawImage(x, y, image, transparent);
  }
  int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent) override {
    return inner_->DrawImageStretched(x1, y1, x2, y2, image, transparent);
  }
  int DrawImageRotated(int cx, int cy, double scale, double angle, int image, int transparent,
                       int flip) override {
    return inner_->DrawImageRotated(cx, cy, scale, angle, image, transparent, flip);
  }
  int DrawText(int x, int y, const char* text, KitColor color, KitColor edgeColor) override {
    return inner_->DrawText(x, y, text, color, edgeColor);
  }
  int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                         int edgeSize, int italic, int handle) override {
    return inner_->CreateFontToHandle(face, size, thickness, fontType, charSet, edgeSize, italic,
                                      handle);
  }
  int DrawTextWithFont(int x, int y, const char* text, KitColor color, int font, KitColor edgeColor,
                       int vertical) override {
    return inner_->DrawTextWithFont(x, y, text, color, font, edgeColor, vertical);
  }
  int PlayMusicFile(const char* path, int playType) override {
    return inner_->PlayMusicFile(path, playType);
  }
  int StopMusicFile() override { return inner_->StopMusicFile(); }
  int OpenReadFile(const char* path, int mode) override { return inner_->OpenReadFile(path, mode); }
  int ReadFileChar(int file) override { return inner_->ReadFileChar(file); }
  int CloseReadFile(int file) override { return inner_->CloseReadFile(file); }
  int LiveHandleCount() const override { return inner_->LiveHandleCount(); }
  int OpenFileCount() const override { return inner_->OpenFileCount(); }

 private:
  std::unique_ptr<Backend> inner_;
};

}  // namespace kit
