// Broken picture files through the SDL backend headless: each is refused with one line on stderr
// that names it, however often the game asks for it, and is not read again once refused. Only
// JPEG and PNG files are pictures: other formats never reach a decoder. A file that claims an
// enormous picture is refused before memory is set aside for it.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "kit/data_path.h"
#include "kit/sdl/sdl_backend.h"

namespace kit::sdl {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 64 x 64 picture of stripes, in the format `save` writes.
std::string StripesAs(const fs::path& scratch, int (*save)(SDL_Surface*, const char*)) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 64; ++y) {
    SDL_Rect row{0, y, 64, 1};
    SDL_FillRect(s, &row, SDL_MapRGBA(s->format, Uint8(y * 4), 80, Uint8(255 - y * 4), 255));
  }
  const fs::path file = scratch / "stripes";
  save(s, file.c_str());
  SDL_FreeSurface(s);
  std::string bytes = ReadFile(file);
  fs::remove(file);
  return bytes;
}

int SavePng(SDL_Surface* s, const char* file) { return IMG_SavePNG(s, file); }
int SaveJpg(SDL_Surface* s, const char* file) { return IMG_SaveJPG(s, file, 90); }
int SaveBmp(SDL_Surface* s, const char* file) { return SDL_SaveBMP(s, file); }

void PutBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + i] = char(value >> (8 * (count - 1 - i)));
}

std::uint32_t Crc32(const std::string& bytes, std::size_t from, std::size_t to) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = from; i < to; ++i) {
    crc ^= static_cast<unsigned char>(bytes[i]);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// The stripes as a PNG whose header claims `width` x `height` pixels, its checksum made good.
std::string PngClaiming(const fs::path& scratch, std::uint32_t width, std::uint32_t height) {
  std::string png = StripesAs(scratch, SavePng);
  // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4), … , CRC after 13 bytes.
  PutBigEndian(png, 16, width, 4);
  PutBigEndian(png, 20, height, 4);
  PutBigEndian(png, 29, Crc32(png, 12, 29), 4);
  return png;
}

// The stripes as a JPEG whose frame header claims `width` x `height` pixels.
std::string JpegClaiming(const fs::path& scratch, std::uint32_t width, std::uint32_t height) {
  std::string jpeg = StripesAs(scratch, SaveJpg);
  const std::size_t frame = jpeg.find("\xFF\xC0");
  if (frame == std::string::npos) return jpeg;
  PutBigEndian(jpeg, frame + 5, height, 2);  // after marker (2), length (2), precision (1)
  PutBigEndian(jpeg, frame + 7, width, 2);
  return jpeg;
}

// Collects what is written to stderr while it lives.
class StderrCapture {
 public:
  explicit StderrCapture(fs::path file) : file_(std::move(file)) {
    std::fflush(stderr);
    saved_ = dup(2);
    std::FILE* sink = std::fopen(file_.c_str(), "w");
    dup2(fileno(sink), 2);
    std::fclose(sink);
  }
  ~StderrCapture() { Stop(); }
  std::vector<std::string> Stop() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, 2);
      close(saved_);
      saved_ = -1;
    }
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(file_));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  fs::path file_;
  int saved_ = -1;
};

struct BrokenPicture {
  const char* name;
  std::string (*bytes)(const fs::path& scratch);
};

const BrokenPicture kBrokenPictures[] = {
    {"empty.png", [](const fs::path&) { return std::string(); }},
    {"garbage.jpg",
     [](const fs::path&) {
       std::string bytes(3000, '\0');
       for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7919 % 251);
       return bytes;
     }},
    {"truncated.png",
     [](const fs::path& scratch) {
       const std::string png = StripesAs(scratch, SavePng);
       return png.substr(0, png.size() / 2);
     }},
    {"jpeg-header-only.jpg", [](const fs::path&) { return std::string("\xFF\xD8\xFF\xE0", 4); }},
    {"bitmap.png", [](const fs::path& scratch) { return StripesAs(scratch, SaveBmp); }},
    {"bad-huffman.jpg",
     [](const fs::path& scratch) {
       // The decoder stops with an error, on the worker thread (whose error message SDL keeps).
       std::string jpeg = StripesAs(scratch, SaveJpg);
       const std::size_t table = jpeg.find("\xFF\xC4");
       for (std::size_t i = table + 5; table != std::string::npos && i < table + 21; ++i) {
         jpeg[i] = '\xFF';
       }
       return jpeg;
     }},
    {"huge.png", [](const fs::path& scratch) { return PngClaiming(scratch, 40000, 40000); }},
    {"huge.jpg", [](const fs::path& scratch) { return JpegClaiming(scratch, 40000, 40000); }},
    // Within the pixels allowed, but a side far longer than any picture the game shows: seconds
    // and a hundred megabytes to decode.
    {"long.jpg", [](const fs::path& scratch) { return JpegClaiming(scratch, 64016, 240); }},
    {"tall.jpg", [](const fs::path& scratch) { return JpegClaiming(scratch, 240, 64016); }},
    {"long.png", [](const fs::path& scratch) { return PngClaiming(scratch, 64016, 240); }},
    {"drawing.png",
     [](const fs::path&) {
       return std::string(
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
           "<rect width=\"8\" height=\"8\" fill=\"red\"/></svg>");
     }},
};

void PrintTo(const BrokenPicture& picture, std::ostream* out) { *out << picture.name; }

class BrokenPictureTest : public testing::TestWithParam<BrokenPicture> {};

TEST_P(BrokenPictureTest, IsRefusedWithOneLineAndNotReadAgain) {
  const fs::path dir = e2e::ScratchDir("broken-picture");
  SetDataDirectory(dir);
  std::ofstream(dir / GetParam().name, std::ios::binary) << GetParam().bytes(dir);

  SdlBackend backend(SdlOptions{.headless = true, .audio = false});
  ASSERT_EQ(backend.Init(), 0);
  // As the game does on every scene change: load, draw, release. A JPEG or PNG file is decoded
  // while the game goes on, so the first load may give a handle that draws nothing; once the
  // failure is known, the file is not tried again.
  StderrCapture capture(dir / "stderr.txt");
  std::vector<int> handles;
  for (int scene = 0; scene < 3; ++scene) {
    const int picture = backend.LoadImage(GetParam().name, 0);
    handles.push_back(picture);
    backend.DrawImage(0, 0, picture, 1);
    backend.DrawImageRotated(100, 100, 0.5, 0.0, picture, 1, 0);
    backend.ReleaseHandle(picture);
  }
  const std::vector<std::string> lines = capture.Stop();
  EXPECT_LE(backend.DecodedPictureCount(), 1);
  EXPECT_EQ(backend.LiveHandleCount(), 0);
  backend.End();

  EXPECT_EQ(handles[1], -1);
  EXPECT_EQ(handles[2], -1);
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  EXPECT_NE(lines[0].find((dir / GetParam().name).string()), std::string::npos) << lines[0];
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenPictureTest, testing::ValuesIn(kBrokenPictures),
                         [](const testing::TestParamInfo<BrokenPicture>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace kit::sdl
