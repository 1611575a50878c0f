// The kit's still frames: through a backend that keeps its last picture, a frame drawn exactly as
// the last one reaches the backend as a present of the last picture and nothing else, while any
// change (an argument, one call more or fewer, a picture loaded) is drawn in full. Fonts the game
// makes and releases every frame count as the same, and are still released.
#include "kit/unchanged_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/kit.h"
#include "kit/scripted/scripted_backend.h"

namespace {

// A scripted backend that says it keeps its last picture; a kept frame is recorded as
// "PresentLastPicture".
class KeepingBackend : public kit::ScriptedBackend {
 public:
  bool CanKeepLastPicture() const override { return true; }
  int PresentLastPicture() override {
    kept.push_back(FramesPresented() + 1);
    return PresentFrame();
  }
  std::vector<int> kept;  // the frames presented as the last picture
};

using Frame = std::function<void(int picture)>;

void Menu(int picture) {
  DrawImage(0, 0, picture, 1);
  DrawText(280, 400, "PUSH ENTER", 0xFF);
}

void MenuWithFont(int picture) {
  const int font = CreateFontToHandle("face", 30, 2, 2, -1, -1, 0, -1);
  DrawImage(0, 0, picture, 1);
  DrawTextWithFont(10, 20, "item", 0xFFFFFF, font, 0, 0);
  ReleaseHandle(font);
}

struct Case {
  const char* name;
  std::vector<Frame> frames;
  std::vector<int> kept;  // the frames, from 1, shown again without drawing
};

TEST(UnchangedFrames, OnlyAFrameDrawnExactlyAsTheLastIsKept) {
  const Case cases[] = {
      {"a still screen", {Menu, Menu, Menu}, {2, 3}},
      {"an argument changed",
       {Menu,
        [](int p) {
          DrawImage(1, 0, p, 1);
          DrawText(280, 400, "PUSH ENTER", 0xFF);
        },
        Menu},
       {}},
      {"a colour changed",
       {Menu,
        [](int p) {
          DrawImage(0, 0, p, 1);
          DrawText(280, 400, "PUSH ENTER", 0xFE);
        }},
       {}},
      {"a call fewer", {Menu, [](int p) { DrawImage(0, 0, p, 1); }}, {}},
      {"a call more",
       {Menu,
        [](int p) {
          Menu(p);
          DrawImage(5, 5, p, 0);
        },
        Menu},
       {}},
      {"fonts made each frame", {MenuWithFont, MenuWithFont, MenuWithFont}, {2, 3}},
      {"a font made differently",
       {MenuWithFont,
        [](int p) {
          const int font = CreateFontToHandle("face", 31, 2, 2, -1, -1, 0, -1);
          DrawImage(0, 0, p, 1);
          DrawTextWithFont(10, 20, "item", 0xFFFFFF, font, 0, 0);
          ReleaseHandle(font);
        }},
       {}},
      // A handle may show other pixels after a load: that frame is drawn.
      {"a picture loaded",
       {Menu,
        [](int p) {
          LoadImage("other.png", 0);
          Menu(p);
        },
        Menu, Menu},
       {3, 4}},
      {"a picture loaded after drawing",
       {Menu,
        [](int p) {
          Menu(p);
          LoadImage("other.png", 0);
        },
        Menu, Menu},
       {4}},
  };
  for (const Case& c : cases) {
    auto owned = std::make_unique<KeepingBackend>();
    KeepingBackend& backend = *owned;
    kit::SetBackend(std::move(owned));
    ASSERT_NE(kit::CurrentUnchangedFrames(), nullptr);
    KitInit();
    const int picture = LoadImage("picture.png", 0);
    for (const Frame& frame : c.frames) {
      backend.ClearCalls();
      ClearScreen();
      frame(picture);
      PresentFrame();
      const std::vector<std::string> sent = backend.CallStrings();
      if (!backend.kept.empty() && backend.kept.back() == backend.FramesPresented()) {
        // Kept: nothing is drawn; the fonts the frame made are made and released.
        for (const std::string& call : sent) {
          EXPECT_TRUE(call.starts_with("CreateFontToHandle") || call.starts_with("ReleaseHandle") ||
                      call.starts_with("PresentFrame"))
              << c.name << ": " << call;
        }
      } else {
        EXPECT_NE(std::find(sent.begin(), sent.end(), "ClearScreen()"), sent.end()) << c.name;
      }
    }
    EXPECT_EQ(backend.kept, c.kept) << c.name;
    EXPECT_EQ(backend.LiveHandleCount(),
              std::string(c.name).starts_with("a picture loaded") ? 2 : 1)
        << c.name << ": every font made is released";
    kit::SetBackend(nullptr);
  }
}

TEST(UnchangedFrames, AHeldCallAnswersAsItDidInTheLastFrame) {
  kit::SetBackend(std::make_unique<KeepingBackend>());
  KitInit();
  for (int frame = 0; frame < 3; ++frame) {
    ClearScreen();
    EXPECT_EQ(DrawImage(0, 0, 99, 1), -1) << "an unknown picture, frame " << frame;
    EXPECT_EQ(DrawTextWithFont(0, 0, "x", 0, 99, 0, 0), -1) << "an unknown font, frame " << frame;
    PresentFrame();
  }
  kit::SetBackend(nullptr);
}

}  // namespace
