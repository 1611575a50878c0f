// The SDL kit given things that are not the files it asks for: folders, FIFOs, devices and
// sockets in place of a stage file, a picture or a tune; tunes too large or with broken tracks;
// truncated pictures; font aliases that name font folders. Each is refused or shown at once, with
// one line on stderr, and nothing blocks.
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/data_path.h"
#include "kit/sdl/sdl_backend.h"
#include "kit/sdl/text.h"

namespace kit::sdl {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int LinesNaming(const std::string& errors, const std::string& what) {
  const std::vector<std::string> lines = Lines(errors);
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(what) != std::string::npos;
  }));
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A FIFO's writer that comes and goes, so a reader that opened the FIFO in blocking mode (the
// fault) is let go with an empty file instead of hanging the test.
class FifoReleaser {
 public:
  explicit FifoReleaser(fs::path fifo)
      : fifo_(std::move(fifo)), thread_([this] {
          while (!stop_) {
            const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
        }) {}
  ~FifoReleaser() {
    stop_ = true;
    thread_.join();
  }

 private:
  fs::path fifo_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Something other than a regular file, made at a path and gone with it.
struct Hostile {
  const char* name;
  std::function<void(const fs::path&)> make;
};

int boundSocket = -1;

const Hostile kHostile[] = {
    {"Folder", [](const fs::path& p) { fs::create_directory(p); }},
    {"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    {"DevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    {"DevUrandom", [](const fs::path& p) { fs::create_symlink("/dev/urandom", p); }},
    {"Socket",
     [](const fs::path& p) {
       boundSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       ASSERT_LT(p.string().size(), sizeof address.sun_path);
       std::strcpy(address.sun_path, p.c_str());
       ASSERT_EQ(::bind(boundSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
     }},
};

void PrintTo(const Hostile& hostile, std::ostream* out) { *out << hostile.name; }

class KitFixture {
 public:
  KitFixture() {
    dir_ = fs::temp_directory_path() /
           ("cage-hostile-" + std::to_string(getpid()) + "-" +
            std::to_string(std::hash<std::string>()(
                ::testing::UnitTest::GetInstance()->current_test_info()->name())));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    SetDataDirectory(dir_);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend_ = std::make_unique<SdlBackend>(SdlOptions{.headless = true, .audio = true});
    EXPECT_EQ(backend_->ChangeWindowMode(1), 0);
    EXPECT_EQ(backend_->Init(), 0);
    EXPECT_EQ(backend_->SelectBackBuffer(-2), 0);
  }
  ~KitFixture() {
    backend_.reset();
    if (boundSocket >= 0) ::close(boundSocket);
    boundSocket = -1;
    fs::remove_all(dir_);
  }

 protected:
  fs::path dir_;
  std::unique_ptr<SdlBackend> backend_;
};

// What the kit opens, and how it says it could not.
struct Use {
  const char* name;
  const char* file;
  // The kit's call on the file: true when it was refused.
  std::function<bool(SdlBackend&, const char* file)> refused;
};

const Use kUses[] = {
    {"Stage", "stage.txt",
     [](SdlBackend& kit, const char* file) {
       const int handle = kit.OpenReadFile(file, 0);
       if (handle != 0) kit.CloseReadFile(handle);
       return handle == 0;
     }},
    {"Picture", "picture.png",
     [](SdlBackend& kit, const char* file) {
       const int picture = kit.LoadImage(file, 0);
       const bool shown = picture != -1 && kit.DrawImage(0, 0, picture, 0) == 0;
       kit.ReleaseHandle(picture);
       return !shown;
     }},
    {"Tune", "tune.mid",
     [](SdlBackend& kit, const char* file) {
       const int played = kit.PlayMusicFile(file, 1);
       kit.StopMusicFile();
       return played == -1;
     }},
};

void PrintTo(const Use& use, std::ostream* out) { *out << use.name; }

class NotAFile : public KitFixture, public ::testing::TestWithParam<std::tuple<Use, Hostile>> {};

TEST_P(NotAFile, IsRefusedAtOnceWithOneLine) {
  const auto& [use, hostile] = GetParam();
  const fs::path file = dir_ / use.file;
  hostile.make(file);
  FifoReleaser releaser(file);
  ::testing::internal::CaptureStderr();
  const bool refused = use.refused(*backend_, use.file);
  // Asked for again, as the game does at every stage start: refused again, and said no more.
  const bool refusedAgain = use.refused(*backend_, use.file);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(refused);
  EXPECT_TRUE(refusedAgain);
  EXPECT_EQ(LinesNaming(errors, file.string()), std::string(use.name) == "Stage" ? 2 : 1) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAFile, ::testing::Combine(::testing::ValuesIn(kUses), ::testing::ValuesIn(kHostile)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "As" + std::get<1>(info.param).name;
    });

class HostileFiles : public KitFixture, public ::testing::Test {};

// A format-0 MIDI file with one track of `track` bytes, which should end with End of Track.
std::string MidiFile(const std::string& track, std::size_t claimedLength) {
  auto be32 = [](std::size_t n) {
    return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
  };
  return "MThd" + be32(6) + std::string{0, 0, 0, 1, 0, 96} + "MTrk" + be32(claimedLength) + track;
}

TEST_F(HostileFiles, TunesThatCannotBePlayedSaySoInOneLine) {
  const std::string note = std::string{0, '\x90', 60, 100, 96, '\x80', 60, 0};
  const std::string end = std::string{0, '\xFF', 0x2F, 0};
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t sparseSize;  // the file is made this long with a hole, when not 0
  };
  const Case cases[] = {
      // The track claims more bytes than the file holds.
      {"track cut short", MidiFile(note, 4000), 0},
      {"track of garbage", MidiFile(std::string(12, '\xF4') + end, 16), 0},
      {"no track at all", "MThd" + std::string{0, 0, 0, 6, 0, 0, 0, 1, 0, 96} + "junk", 0},
      {"larger than any tune", MidiFile(note + end, 12), (16u << 20) + 1},
  };
  if (SDL_getenv("CAGERUNNER_SOUNDFONT") == nullptr && !fs::exists("/usr/share/sounds/sf2")) {
    GTEST_SKIP() << "no SoundFont to play MIDI with";
  }
  for (const Case& c : cases) {
    const fs::path file = dir_ / (std::string(c.name) + ".mid");
    WriteFile(file, c.bytes);
    if (c.sparseSize != 0) fs::resize_file(file, c.sparseSize);
    ::testing::internal::CaptureStderr();
    const int played = backend_->PlayMusicFile(file.filename().c_str(), 1);
    backend_->StopMusicFile();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(played, -1) << c.name;
    EXPECT_EQ(LinesNaming(errors, file.string()), 1) << c.name << "\n" << errors;
  }
  // The same tune, whole, plays.
  WriteFile(dir_ / "whole.mid", MidiFile(note + end, (note + end).size()));
  EXPECT_EQ(backend_->PlayMusicFile("whole.mid", 1), 0);
  backend_->StopMusicFile();
}

// A 256 x 192 JPEG of stripes, whole: most of its bytes are image data.
std::string JpegBytes() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 192, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < s->h; ++y) {
    const SDL_Rect row{0, y, s->w, 1};
    SDL_FillRect(s, &row, SDL_MapRGBA(s->format, Uint8(y * 37), Uint8(y * 11), 90, 255));
  }
  const fs::path file = fs::temp_directory_path() / ("cage-jpeg-" + std::to_string(getpid()));
  IMG_SaveJPG(s, file.c_str(), 90);
  SDL_FreeSurface(s);
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  fs::remove(file);
  return bytes;
}

TEST_F(HostileFiles, ATruncatedJpegIsShownAndSaidToBeDamaged) {
  const std::string whole = JpegBytes();
  ASSERT_GT(whole.size(), 200u);
  WriteFile(dir_ / "whole.jpg", whole);
  WriteFile(dir_ / "cut.jpg", whole.substr(0, whole.size() * 2 / 3));
  ::testing::internal::CaptureStderr();
  const int shown = backend_->LoadImage("whole.jpg", 0);
  const int cut = backend_->LoadImage("cut.jpg", 0);
  EXPECT_EQ(backend_->DrawImage(0, 0, shown, 0), 0);
  EXPECT_EQ(backend_->DrawImage(0, 0, cut, 0), 0);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(LinesNaming(errors, (dir_ / "cut.jpg").string()), 1) << errors;
  EXPECT_EQ(LinesNaming(errors, (dir_ / "whole.jpg").string()), 0) << errors;
}

TEST_F(HostileFiles, APictureThatFailedIsLookedForAgainOnceItChanges) {
  const std::string jpeg = JpegBytes();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(backend_->LoadImage("late.jpg", 0), -1);  // not there yet
  EXPECT_EQ(backend_->LoadImage("late.jpg", 0), -1);  // still not: said once
  WriteFile(dir_ / "late.jpg", jpeg);
  const int appeared = backend_->LoadImage("late.jpg", 0);
  EXPECT_NE(appeared, -1);
  backend_->ReleaseHandle(appeared);

  WriteFile(dir_ / "garbage.jpg", "not a picture at all");
  EXPECT_EQ(backend_->LoadImage("garbage.jpg", 0), -1);
  EXPECT_EQ(backend_->LoadImage("garbage.jpg", 0), -1);  // unchanged: refused from memory
  fs::remove(dir_ / "garbage.jpg");
  WriteFile(dir_ / "garbage.jpg", jpeg);  // replaced by a good one
  const int mended = backend_->LoadImage("garbage.jpg", 0);
  EXPECT_NE(mended, -1);
  backend_->ReleaseHandle(mended);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(LinesNaming(errors, (dir_ / "late.jpg").string()), 1) << errors;
  EXPECT_EQ(LinesNaming(errors, (dir_ / "garbage.jpg").string()), 1) << errors;
}

// A font installed with the game's own (fonts-leckerli-one), which has no kana.
constexpr const char* kLatinOnlyFont =
    "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf";

// "ＭＳ ゴシック" and "ステージ" in CP932.
constexpr const char* kGothic = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
constexpr const char* kStageText = "\x83\x58\x83\x65\x81\x5b\x83\x57";

std::string AliasesFile(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
         "<fontconfig>\n" +
         body + "</fontconfig>\n";
}

TEST_F(HostileFiles, FontAliasesMayNotAddFontFoldersOrCaches) {
  // A folder with a font in it and a cache folder: fontconfig would scan the one and fill the
  // other at every start (named /usr, that took the game half an hour).
  const fs::path fonts = dir_ / "more-fonts";
  const fs::path cache = dir_ / "font-cache";
  fs::create_directories(fonts);
  fs::copy_file(kLatinOnlyFont, fonts / "Extra.ttf");
  WriteFile(dir_ / "fonts.conf", AliasesFile("<dir>" + fonts.string() + "</dir>\n<cachedir>" +
                                             cache.string() + "</cachedir>\n"));
  ::testing::internal::CaptureStderr();
  const int font = backend_->CreateFontToHandle(kGothic, 16, 6, 0, 0, -1, 0, -1);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(font, -1);
  EXPECT_FALSE(fs::exists(cache));
  EXPECT_EQ(LinesNaming(errors, "fonts.conf"), 1) << errors;
}

TEST_F(HostileFiles, FontAliasesThatAreNoFileAreSaidAndSkipped) {
  ASSERT_EQ(::mkfifo((dir_ / "fonts.conf").c_str(), 0600), 0);
  FifoReleaser releaser(dir_ / "fonts.conf");
  ::testing::internal::CaptureStderr();
  EXPECT_NE(backend_->CreateFontToHandle(kGothic, 16, 6, 0, 0, -1, 0, -1), -1);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(LinesNaming(errors, "fonts.conf"), 1) << errors;
}

TEST_F(HostileFiles, AFaceWithoutJapaneseSaysWhatToInstallOnce) {
  // The game's gothic face resolved to a font with no kana at all.
  WriteFile(dir_ / "fonts.conf",
            AliasesFile("<match target=\"pattern\"><test name=\"family\"><string>ＭＳ ゴシック"
                        "</string></test><edit name=\"family\" mode=\"assign\" "
                        "binding=\"strong\"><string>Leckerli One</string></edit>"
                        "<edit name=\"lang\" mode=\"assign\"><string>en</string></edit>"
                        "</match>\n"));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(backend_->DrawText(0, 0, kStageText, 0xFFFFFF, 0), 0);
  EXPECT_EQ(backend_->DrawText(0, 20, "\x83\x5e\x83\x43\x83\x67\x83\x8b", 0xFFFFFF, 0), 0);
  EXPECT_EQ(backend_->DrawText(0, 40, "PUSH ENTER", 0xFFFFFF, 0), 0);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(LinesNaming(errors, "fonts-ipafont-gothic"), 1) << errors;
}

TEST_F(HostileFiles, TheShippedFacesHaveTheGameCharacters) {
  fs::copy_file(fs::path(CAGE_DATA_DIR) / "fonts.conf", dir_ / "fonts.conf");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(backend_->DrawText(0, 0, kStageText, 0xFFFFFF, 0), 0);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(LinesNaming(errors, "fonts-ipafont-gothic"), 0) << errors;
}

}  // namespace
}  // namespace kit::sdl

namespace kit::sdl {
namespace {

// Faces and sizes without end, as arbitrary text would ask for: the fonts nothing holds any more
// are let go, so memory stays bounded, while fonts still held stay open.
TEST(FontCache, LetsGoOfFacesNothingHolds) {
  TextRenderer text;
  std::shared_ptr<const Font> kept = text.OpenFont("Jokerman", 20, 6, 0, -1, 0);
  ASSERT_NE(kept, nullptr);
  for (int size = 8; size < 208; ++size) {
    ASSERT_NE(text.OpenFont("Jokerman", size, 6, 2, -1, 0), nullptr) << size;
  }
  const int opened = text.GetCounters().fontFilesOpened;
  // The first sizes were let go and are opened again; the held one was not.
  ASSERT_NE(text.OpenFont("Jokerman", 8, 6, 2, -1, 0), nullptr);
  EXPECT_EQ(text.GetCounters().fontFilesOpened, opened + 1);
  EXPECT_EQ(text.OpenFont("Jokerman", 20, 6, 0, -1, 0), kept);
  EXPECT_EQ(text.GetCounters().fontFilesOpened, opened + 1);
}

}  // namespace
}  // namespace kit::sdl

namespace kit::sdl {
namespace {

// Long strings in the largest face are megabytes each: the rendered strings kept are bounded by
// their bytes too, not only by their number.
TEST(TextCache, KeepsLargeStringsWithinABoundOfBytes) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  {
    TextRenderer text;
    std::shared_ptr<const Font> huge = text.OpenFont("Jokerman", 512, 6, 2, -1, 0);
    ASSERT_NE(huge, nullptr);
    const std::string line(60, 'W');
    for (char last = 'a'; last <= 'e'; ++last) {
      EXPECT_EQ(text.Draw(renderer, *huge, 0, 0, line + last, 0xFFFFFF), 0);
    }
    const int rendered = text.GetCounters().stringsRendered;
    EXPECT_EQ(rendered, 5);
    // The latest is still kept; the first was let go and is rendered again.
    EXPECT_EQ(text.Draw(renderer, *huge, 0, 0, line + 'e', 0xFFFFFF), 0);
    EXPECT_EQ(text.GetCounters().stringsRendered, rendered);
    EXPECT_EQ(text.Draw(renderer, *huge, 0, 0, line + 'a', 0xFFFFFF), 0);
    EXPECT_EQ(text.GetCounters().stringsRendered, rendered + 1);
    text.DropTextures();
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace kit::sdl
