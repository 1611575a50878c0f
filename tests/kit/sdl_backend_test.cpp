// The SDL backend headless: pictures drawn into the software surface and read back from the last
// presented frame, files, handles and the window's close.
#include "kit/sdl/sdl_backend.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "kit/data_path.h"

namespace kit::sdl {
namespace {

namespace fs = std::filesystem;

// Runs the SDL backend with no visible window and no sound, and judges it by the pixels of the
// frame it last presented. The fixture gives each test a fresh data folder and a started backend;
// tests write their pictures and files there, load them by relative name, draw, present and sample
// single pixels. The later tests turn to handle and file bookkeeping, the window's close, the
// keyboard, and ending and restarting. Drawing shows up in the samples after a present, since they
// come from the kept copy and not from the surface being drawn on.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
// Lets a failed comparison print the colour as numbers. It has to sit in the same namespace as the
// type for GoogleTest to find it.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

// CP932 spellings of the folder and file names the fixtures use.
constexpr const char* kStageFolder = "\x83\x58\x83\x65\x81\x5b\x83\x57";  // ステージ
constexpr const char* kTestFile = "\x83\x65\x83\x58\x83\x67";             // テスト
constexpr const char* kPictureFolder = "\x89\xe6\x91\x9c";                // 画像
constexpr const char* kTableFolder = "\x95\x5c";  // 表: its second byte is a backslash in ASCII

// Writes a width x height PNG (or JPEG) whose pixel (x, y) is paint(x, y) as RGBA.
void WritePicture(const fs::path& file, int width, int height,
                  const std::function<SDL_Color(int, int)>& paint) {
  // Some tests put their picture several folders deep, and the image writers do not create
  // folders.
  fs::create_directories(file.parent_path());
  // RGBA32 means the bytes lie in memory as red, green, blue, alpha on any byte order, which is
  // what lets the loop below store them one by one.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by the pitch, as SDL may pad a row beyond 4 * width bytes.
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < width; ++x) {
      const SDL_Color c = paint(x, y);
      row[4 * x] = c.r;
      row[4 * x + 1] = c.g;
      row[4 * x + 2] = c.b;
      row[4 * x + 3] = c.a;
    }
  }
  // The extension picks the format. A JPEG drops the alpha and is lossy even at quality 95, so
  // colours that come from one are compared with a tolerance.
  const int result =
      file.extension() == ".jpg" ? IMG_SaveJPG(s, file.c_str(), 95) : IMG_SavePNG(s, file.c_str());
  // The surface is freed before the result is checked, because a failing ASSERT returns from the
  // function at once. That return is also why this helper is void.
  SDL_FreeSurface(s);
  ASSERT_EQ(result, 0) << IMG_GetError();
}

// Gives the same colour for every pixel. The colour and alpha are captured by value, so the
// painter may outlive the arguments it was made from.
std::function<SDL_Color(int, int)> Solid(Rgb c, Uint8 alpha = 255) {
  return [=](int, int) { return SDL_Color{Uint8(c.r), Uint8(c.g), Uint8(c.b), alpha}; };
}

// Owns the scratch data folder and a running backend for one test. Set-up points the data path at
// the folder before any picture is loaded, and asks for presented frames to be kept, which the
// pixel checks depend on.
class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::ScratchDir("sdl-backend");
    SetDataDirectory(dir_);
    backend_ = std::make_unique<SdlBackend>(SdlOptions{.headless = true, .audio = false});
    ASSERT_EQ(backend_->ChangeWindowMode(1), 0);
    ASSERT_EQ(backend_->Init(), 0);
    ASSERT_EQ(backend_->SelectBackBuffer(-2), 0);
    backend_->KeepLastFrame(true);
  }
  void TearDown() override {
    // The backend goes first, so that nothing it still holds open lies in the folder when that is
    // deleted.
    backend_.reset();
    fs::remove_all(dir_);
  }

  // A picture written under the data folder and loaded; its handle.
  int Picture(const std::string& name, int width, int height,
              const std::function<SDL_Color(int, int)>& paint) {
    // The file is written under the data folder, but loaded by its bare name, so each use also
    // exercises the lookup through the data directory.
    WritePicture(dir_ / name, width, height, paint);
    return backend_->LoadImage(name.c_str(), 0);
  }

  // Presents what was drawn and returns the presented frame.
  const SDL_Surface& Present() {
    EXPECT_EQ(backend_->PresentFrame(), 0);
    // The frame belongs to the backend; callers read it and must not free it.
    const SDL_Surface* frame = backend_->LastFrame();
    EXPECT_NE(frame, nullptr);
    return *frame;
  }

  // Reads one pixel of a surface with four bytes per pixel. The frame's own format unpacks the
  // channels, so their order does not matter, and memcpy avoids reading the bytes through a
  // pointer of another type.
  static Rgb At(const SDL_Surface& frame, int x, int y) {
    Uint32 pixel = 0;
    std::memcpy(&pixel, static_cast<const Uint8*>(frame.pixels) + y * frame.pitch + 4 * x, 4);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, frame.format, &r, &g, &b);
    return {r, g, b};
  }

  // The tolerance holds for each channel by itself, not for the sum of the differences.
  static bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
  }

  fs::path dir_;
  std::unique_ptr<SdlBackend> backend_;
};

TEST_F(SdlBackendTest, PicturesCoverExactlyTheirPlace) {
  const int red = Picture("red.png", 8, 6, Solid(kRed));
  ASSERT_GT(red, 0);
  struct Case {
    const char* what;
    std::function<int()> draw;
    std::vector<SDL_Point> inside, outside;
  };
  // The picture is 8 x 6, and the points sit on its first and last pixels and just beyond. Scaled
  // by 2 about (320, 240) it is 16 x 12, so it covers x 312..327 and y 234..245. At (636, 477)
  // just four columns and three rows are left on the screen.
  const std::vector<Case> cases = {
      {"unscaled, top-left corner at (x, y)",
       [&] { return backend_->DrawImage(100, 50, red, 0); },
       {{100, 50}, {107, 55}},
       {{99, 50}, {108, 50}, {100, 49}, {100, 56}}},
      {"stretched over x1..x2-1, y1..y2-1",
       [&] { return backend_->DrawImageStretched(10, 20, 30, 25, red, 0); },
       {{10, 20}, {29, 24}, {20, 22}},
       {{30, 20}, {29, 25}, {9, 20}, {10, 19}}},
      {"scaled by 2 about its centre",
       [&] { return backend_->DrawImageRotated(320, 240, 2.0, 0.0, red, 1, 0); },
       {{312, 234}, {327, 245}},
       {{311, 240}, {328, 240}, {320, 233}, {320, 246}}},
      {"clipped at the screen's edge",
       [&] { return backend_->DrawImage(636, 477, red, 1); },
       {{639, 479}, {636, 477}},
       {{635, 479}}},
  };
  for (const Case& c : cases) {
    // Without this the picture of the case before would still be there, and the outside points
    // would not be black.
    backend_->ClearScreen();
    EXPECT_EQ(c.draw(), 0) << c.what;
    const SDL_Surface& frame = Present();
    for (SDL_Point p : c.inside)
      EXPECT_EQ(At(frame, p.x, p.y), kRed) << c.what << " " << p.x << "," << p.y;
    for (SDL_Point p : c.outside)
      EXPECT_EQ(At(frame, p.x, p.y), kBlack) << c.what << " " << p.x << "," << p.y;
  }
}

TEST_F(SdlBackendTest, TurningByPiShowsThePictureUpsideDown) {
  // Quarters: red top-left, green top-right, blue bottom-left, white bottom-right.
  const int quarters = Picture("quarters.png", 40, 40, [](int x, int y) {
    const Rgb c = y < 20 ? (x < 20 ? kRed : kGreen) : (x < 20 ? kBlue : kWhite);
    return SDL_Color{Uint8(c.r), Uint8(c.g), Uint8(c.b), 255};
  });
  ASSERT_GT(quarters, 0);
  struct Case {
    double angle;
    int flip;
    Rgb topLeft, topRight, bottomLeft, bottomRight;
  };
  // The third angle is 22 whole turns, about 138.23, plus pi, so it must look like the second.
  // After a quarter turn clockwise the blue bottom-left corner has come to the top left.
  const Case cases[] = {
      {0.0, 0, kRed, kGreen, kBlue, kWhite},
      {M_PI, 0, kWhite, kBlue, kGreen, kRed},
      {141.37166943, 0, kWhite, kBlue, kGreen, kRed},  // the cage's 22.5 turns
      {-M_PI, 0, kWhite, kBlue, kGreen, kRed},
      {M_PI / 2, 0, kBlue, kRed, kWhite, kGreen},  // a quarter turn clockwise on screen
      {0.0, 1, kGreen, kRed, kWhite, kBlue},       // mirrored left to right
  };
  for (const Case& c : cases) {
    backend_->ClearScreen();
    EXPECT_EQ(backend_->DrawImageRotated(320, 240, 1.0, c.angle, quarters, 1, c.flip), 0);
    const SDL_Surface& frame = Present();
    // The 40 x 40 picture covers 300..339 across and 220..259 down. The four points lie 15 pixels
    // from the centre both ways, well inside their quarters, so rounding at the edges cannot
    // change the answer.
    EXPECT_EQ(At(frame, 305, 225), c.topLeft) << c.angle << " flip " << c.flip;
    EXPECT_EQ(At(frame, 335, 225), c.topRight) << c.angle << " flip " << c.flip;
    EXPECT_EQ(At(frame, 305, 255), c.bottomLeft) << c.angle << " flip " << c.flip;
    EXPECT_EQ(At(frame, 335, 255), c.bottomRight) << c.angle << " flip " << c.flip;
    EXPECT_EQ(At(frame, 299, 240), kBlack);
    EXPECT_EQ(At(frame, 341, 240), kBlack);
  }
}

TEST_F(SdlBackendTest, TransparencyIsBlendedOnlyWhenAsked) {
  const int blue = Picture("blue.jpg", 16, 16, Solid(kBlue));
  const int halfRed = Picture("half-red.png", 16, 16, Solid(kRed, 128));
  // A border of see-through pixels around an opaque green middle.
  const int framed = Picture("framed.png", 16, 16, [](int x, int y) {
    const bool middle = x >= 4 && x < 12 && y >= 4 && y < 12;
    return middle ? SDL_Color{0, 255, 0, 255} : SDL_Color{255, 255, 255, 0};
  });
  ASSERT_GT(blue, 0);
  ASSERT_GT(halfRed, 0);
  ASSERT_GT(framed, 0);

  // The blue JPEG fills the screen as the backdrop for the five small pictures. The last argument
  // of each draw chooses between blending (1) and plain copying (0), except for the turned one,
  // where that is the one before last.
  backend_->DrawImageStretched(0, 0, 640, 480, blue, 0);
  backend_->DrawImage(10, 10, halfRed, 1);
  backend_->DrawImage(40, 10, halfRed, 0);
  backend_->DrawImage(70, 10, framed, 1);
  // Centred on (108, 18), the 16 x 16 picture covers 100..115 and 10..25. It looks the same upside
  // down, so its border is expected at (101, 11) and its green middle at (108, 18).
  backend_->DrawImageRotated(108, 18, 1.0, M_PI, framed, 1, 0);
  backend_->DrawImage(130, 10, framed, 0);
  const SDL_Surface& frame = Present();

  // Alpha 128 of 255 leaves 128 of the red and lets 127 of the blue through. The tolerance takes
  // up rounding and the JPEG's loss.
  EXPECT_TRUE(Near(At(frame, 15, 15), {128, 0, 127}, 3)) << At(frame, 15, 15);
  EXPECT_EQ(At(frame, 45, 15), kRed);              // copied: the picture's colour, not blended
  EXPECT_TRUE(Near(At(frame, 71, 11), kBlue, 2));  // the JPEG underneath shows through
  EXPECT_EQ(At(frame, 78, 18), kGreen);
  EXPECT_TRUE(Near(At(frame, 101, 11), kBlue, 2));
  EXPECT_EQ(At(frame, 108, 18), kGreen);
  EXPECT_EQ(At(frame, 131, 11), kWhite);  // the see-through pixels' own colour, copied
  EXPECT_EQ(At(frame, 138, 18), kGreen);
}

TEST_F(SdlBackendTest, InvalidHandlesDrawNothing) {
  const int red = Picture("red.png", 8, 8, Solid(kRed));
  ASSERT_EQ(backend_->ReleaseHandle(red), 0);
  // Besides -1 and 0 the list has a handle that was good until its release and a number never
  // given out. Each kind of draw must report -1 for all four.
  for (int handle : {-1, 0, red, 999}) {
    EXPECT_EQ(backend_->DrawImage(0, 0, handle, 1), -1) << handle;
    EXPECT_EQ(backend_->DrawImageStretched(0, 0, 640, 480, handle, 1), -1) << handle;
    EXPECT_EQ(backend_->DrawImageRotated(320, 240, 1.0, 0.0, handle, 1, 0), -1) << handle;
  }
  const SDL_Surface& frame = Present();
  // Every seventh pixel is enough: an 8 x 8 picture lying wholly on the screen always covers at
  // least one sampled point.
  for (int y = 0; y < frame.h; y += 7) {
    for (int x = 0; x < frame.w; x += 7) ASSERT_EQ(At(frame, x, y), kBlack) << x << "," << y;
  }
}

TEST_F(SdlBackendTest, ALargePictureDrawnSmallAveragesItsPixels) {
  // One-pixel black and white stripes: point sampling would show all black or all white.
  const int stripes = Picture("stripes.png", 1000, 1000, [](int x, int) {
    const Uint8 v = x % 2 ? 255 : 0;
    return SDL_Color{v, v, v, 255};
  });
  const int orange = Picture("orange.png", 1000, 1000, Solid({255, 128, 0}));
  ASSERT_GT(stripes, 0);
  ASSERT_GT(orange, 0);
  for (int pass = 0; pass < 2; ++pass) {  // the second draw comes from the cached size
    backend_->ClearScreen();
    // At 0.03 the 1000 pixels shrink to 30, from 85 to 114 around the centre. About 33 stripes
    // fall on each screen pixel, half of them white, so the average is near 128.
    backend_->DrawImageRotated(100, 100, 0.03, 0.0, stripes, 1, 0);
    backend_->DrawImageRotated(300, 100, 0.03, 0.0, orange, 1, 0);
    const SDL_Surface& frame = Present();
    // The loop covers 86..113, leaving out the outermost pixel on each side, where the picture's
    // edge may mix with the black around it. The orange picture is centred 200 pixels further
    // right, so both are checked in one pass.
    for (int y = 86; y < 114; ++y) {
      for (int x = 86; x < 114; ++x) {
        ASSERT_TRUE(Near(At(frame, x, y), {128, 128, 128}, 8)) << x << "," << y << At(frame, x, y);
        ASSERT_TRUE(Near(At(frame, x + 200, y), {255, 128, 0}, 1)) << x << "," << y;
      }
    }
    EXPECT_EQ(At(frame, 84, 100), kBlack);
    EXPECT_EQ(At(frame, 116, 100), kBlack);
  }
}

TEST_F(SdlBackendTest, LoadingAgainSharesTheDecodedPicture) {
  const std::vector<std::string> names = {"a.png", "b.png", "c.png", "d.jpg", "e.png", "f.png"};
  for (const auto& name : names) WritePicture(dir_ / name, 20, 20, Solid(kGreen));
  std::vector<int> handles;
  for (int run = 0; run < 3; ++run) {  // every run releases and loads its pictures again
    // Each load gives a handle of its own, which counts as live until it is released, even when
    // the pixels were decoded in an earlier run.
    for (const auto& name : names) handles.push_back(backend_->LoadImage(name.c_str(), 0));
    EXPECT_EQ(backend_->LiveHandleCount(), 6);
    for (int h : handles) EXPECT_EQ(backend_->ReleaseHandle(h), 0);
    EXPECT_EQ(backend_->ReleaseHandle(handles[0]), -1);  // released already
    handles.clear();
    EXPECT_EQ(backend_->LiveHandleCount(), 0);
  }
  // Three runs made 18 loads, yet six pictures are decoded: they outlast their handles, which were
  // all released by now.
  EXPECT_EQ(backend_->DecodedPictureCount(), 6);

  const int first = backend_->LoadImage("a.png", 0);
  // The other spelling of the path leads to the same file, so it must share the decoded picture
  // while still getting a separate handle.
  const int second = backend_->LoadImage("./a.png", 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(backend_->DecodedPictureCount(), 6);
  EXPECT_EQ(backend_->ReleaseHandle(first), 0);
  EXPECT_EQ(backend_->DrawImage(0, 0, second, 0), 0);  // the other handle still holds it
  EXPECT_EQ(At(Present(), 5, 5), kGreen);
  EXPECT_EQ(backend_->ReleaseHandle(-1), -1);
  // The second handle is the one left; the refused release of -1 must not change the count.
  EXPECT_EQ(backend_->LiveHandleCount(), 1);
}

TEST_F(SdlBackendTest, MissingOrBrokenPicturesFail) {
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // load reads it.
  std::ofstream(dir_ / "broken.png") << "not a picture at all";
  EXPECT_EQ(backend_->LoadImage("missing.png", 0), -1);
  // Asking again must fail in the same way, so that a remembered failure can never come back as a
  // usable handle.
  EXPECT_EQ(backend_->LoadImage("missing.png", 0), -1);
  EXPECT_EQ(backend_->LoadImage("broken.png", 0), -1);
  EXPECT_EQ(backend_->LiveHandleCount(), 0);
}

TEST_F(SdlBackendTest, FilesReadAsSignedBytesThenEndForGood) {
  {
    // The block closes the stream, and so flushes all 256 bytes, before the backend opens the
    // file.
    std::ofstream out(dir_ / "bytes.bin", std::ios::binary);
    for (int i = 0; i < 256; ++i) out.put(static_cast<char>(i));
  }
  const int file = backend_->OpenReadFile("bytes.bin", 0);
  ASSERT_NE(file, 0);
  EXPECT_EQ(backend_->OpenFileCount(), 1);
  for (int i = 0; i < 256; ++i) {
    // Bytes from 128 up come back negative: 128 as -128 and 255 as -1. The last byte therefore
    // reads the same as the end of the file, and a caller cannot tell the two apart by value.
    ASSERT_EQ(backend_->ReadFileChar(file), i < 128 ? i : i - 256) << "byte " << i;
  }
  for (int again = 0; again < 3; ++again) EXPECT_EQ(backend_->ReadFileChar(file), -1);
  // An unknown or closed handle gives 0, unlike the -1 at the end of a file. Opening also reports
  // failure as 0, whereas loading a picture reports it as -1.
  EXPECT_EQ(backend_->ReadFileChar(file + 1000), 0);  // unknown handle
  EXPECT_EQ(backend_->CloseReadFile(file), 0);
  EXPECT_EQ(backend_->ReadFileChar(file), 0);
  EXPECT_EQ(backend_->OpenFileCount(), 0);
  EXPECT_EQ(backend_->OpenReadFile("no such file.txt", 0), 0);
}

TEST_F(SdlBackendTest, JapaneseFolderNamesOpen) {
  // On disk the names are UTF-8, while the calls below pass CP932 bytes, so the file is found only
  // if the backend converts the name.
  const std::string stageUtf8 = "ステージ/テスト.txt";
  fs::create_directories(dir_ / "ステージ");
  std::ofstream(dir_ / stageUtf8) << "10";
  const std::string stage = std::string(kStageFolder) + "/" + kTestFile + ".txt";
  const int file = backend_->OpenReadFile(stage.c_str(), 0);
  ASSERT_NE(file, 0);
  EXPECT_EQ(backend_->ReadFileChar(file), '1');

  WritePicture(dir_ / "画像" / "表" / "pic.png", 4, 4, Solid(kRed));
  // The folder name that ends in a backslash byte is followed by a real separator. Splitting or
  // replacing backslashes before the conversion would break that character in two.
  const std::string picture = std::string(kPictureFolder) + "/" + kTableFolder + "/pic.png";
  EXPECT_GT(backend_->LoadImage(picture.c_str(), 0), 0);
}

TEST_F(SdlBackendTest, AfterTheWindowClosesEveryCallSaysSo) {
  EXPECT_EQ(backend_->PumpMessages(), 0);
  EXPECT_EQ(backend_->PresentFrame(), 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The close arrives through SDL's own event queue, as it would from a real window, and the next
  // present picks it up.
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_EQ(backend_->PresentFrame(), -1);  // the call that sees the close
  for (int again = 0; again < 3; ++again) {
    EXPECT_EQ(backend_->PumpMessages(), -1);
    EXPECT_EQ(backend_->PresentFrame(), -1);
  }
  // Ending the kit must not clear the closed state: a game loop that still polls afterwards has to
  // go on seeing -1.
  EXPECT_EQ(backend_->End(), 0);
  EXPECT_EQ(backend_->PumpMessages(), -1);
  EXPECT_EQ(backend_->PresentFrame(), -1);
}

TEST_F(SdlBackendTest, HeadlessFocusEventsNeverMakeItWait) {
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // Nothing here ever posts the matching focus gain, so a backend that waited for it would hang in
  // the next call.
  ASSERT_EQ(SDL_PushEvent(&lost), 1);
  EXPECT_EQ(backend_->PumpMessages(), 0);
}

TEST_F(SdlBackendTest, NoKeysAreDownHeadless) {
  char keys[256];
  // The array starts out non-zero, so the check below proves that all 256 entries are written and
  // not merely left alone.
  std::memset(keys, 7, sizeof keys);
  backend_->ReadKeyboard(keys);
  for (int code = 0; code < 256; ++code) EXPECT_EQ(keys[code], 0) << code;
  EXPECT_EQ(backend_->IsKeyDown(kKeySpace), 0);
}

TEST_F(SdlBackendTest, TheLastFrameIsTheOnePresentedAndSavesAsPng) {
  // Set-up had switched this on. No frame has been presented yet, so nothing kept earlier can hide
  // a copy made against the setting.
  backend_->KeepLastFrame(false);
  EXPECT_EQ(backend_->PresentFrame(), 0);
  EXPECT_EQ(backend_->LastFrame(), nullptr) << "frames are copied only when asked for";
  backend_->KeepLastFrame(true);
  const int red = Picture("red.png", 640, 480, Solid(kRed));
  backend_->DrawImage(0, 0, red, 0);
  Present();
  // Clearing touches the surface being drawn on; the kept frame is a separate copy and must stay
  // red.
  EXPECT_EQ(backend_->ClearScreen(), 0);  // the next frame has begun
  EXPECT_EQ(At(*backend_->LastFrame(), 320, 240), kRed);

  backend_->End();  // a tool saves its picture after the game has ended the kit
  const fs::path png = dir_ / "shot.png";
  ASSERT_TRUE(backend_->SaveLastFrame(png));
  SDL_Surface* saved = IMG_Load(png.c_str());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->w, 640);
  EXPECT_EQ(saved->h, 480);
  // The pixel reader needs four bytes per pixel, and a PNG without alpha may load with three, so
  // the picture is converted first.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(saved, SDL_PIXELFORMAT_RGB888, 0);
  EXPECT_EQ(At(*rgb, 10, 10), kRed);
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(saved);
}

TEST_F(SdlBackendTest, EndReleasesEverythingAndTheKitCanStartAgain) {
  // The handle is dropped on purpose: this picture and the file opened below are left for End to
  // release.
  Picture("red.png", 8, 8, Solid(kRed));
  std::ofstream(dir_ / "x.txt") << "x";
  backend_->OpenReadFile("x.txt", 0);
  EXPECT_EQ(backend_->LiveHandleCount(), 1);
  EXPECT_EQ(backend_->End(), 0);
  EXPECT_EQ(backend_->LiveHandleCount(), 0);
  EXPECT_EQ(backend_->OpenFileCount(), 0);
  // Between End and Init, loading and clearing report -1, while a second End is harmless and
  // returns 0.
  EXPECT_EQ(backend_->LoadImage("red.png", 0), -1);  // not running
  EXPECT_EQ(backend_->ClearScreen(), -1);
  EXPECT_EQ(backend_->End(), 0);
  // The same backend object starts again, and must load by name and present as it did the first
  // time.
  ASSERT_EQ(backend_->Init(), 0);
  EXPECT_GT(backend_->LoadImage("red.png", 0), 0);
  EXPECT_EQ(backend_->PresentFrame(), 0);
}

}  // namespace
}  // namespace kit::sdl
