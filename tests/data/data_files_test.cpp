// Every file the game loads is shipped at its exact path (case included) and in the shape the
// game draws or plays it: pictures of the right size, transparent sprites, a background that
// wraps without a seam, stage files of 9000 cells, and Standard MIDI files with several parts.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kData = CAGE_DATA_DIR;

// The paths are UTF-8 here; the game names them in CP932 and the kit converts them.
fs::path DataFile(const std::string& relative) { return kData / fs::u8path(relative); }

std::vector<unsigned char> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// --- pictures
// -------------------------------------------------------------------------------------

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Loads a picture converted to RGBA, so pixels can be read the same way whatever the file holds.
Surface LoadRgba(const fs::path& path) {
  Surface loaded(IMG_Load(path.string().c_str()));
  if (!loaded) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

SDL_Color PixelAt(const SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
  const std::uint8_t* p = row + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

struct Picture {
  const char* name;
  const char* path;
  int width;
  int height;
  bool sprite;  // transparent around a figure drawn in the middle
};

const Picture kPictures[] = {
    {"Back", "画像/back.jpg", 1500, 480, false},
    {"Title", "画像/title.jpg", 480, 560, false},
    {"GameOver", "images/test_gameover.JPG", 640, 480, false},
    {"Block", "画像/block.jpg", 50, 15, false},
    {"BlockAnother", "画像/blockAnother.png", 50, 15, false},
    {"Cage", "画像/cage.png", 1200, 1200, true},
    {"Hamu1", "画像/hamu1.png", 1200, 1200, true},
    {"Hamu2", "画像/hamu2.png", 1200, 1200, true},
};

class PictureTest : public ::testing::TestWithParam<Picture> {};

TEST_P(PictureTest, LoadsAtItsSize) {
  const Picture& picture = GetParam();
  ASSERT_TRUE(fs::is_regular_file(DataFile(picture.path))) << picture.path;
  Surface s = LoadRgba(DataFile(picture.path));
  ASSERT_TRUE(s) << picture.path << ": " << IMG_GetError();
  EXPECT_EQ(s->w, picture.width) << picture.path;
  EXPECT_EQ(s->h, picture.height) << picture.path;
  if (!picture.sprite) return;
  // Corners see through, and the figure drawn in the middle is solid: a sprite neither fills
  // its square nor vanishes at the small scale the game draws it.
  for (auto [x, y] : {std::pair{0, 0}, {s->w - 1, 0}, {0, s->h - 1}, {s->w - 1, s->h - 1}}) {
    EXPECT_EQ(PixelAt(s.get(), x, y).a, 0) << picture.path << " at " << x << "," << y;
  }
  long solid = 0;
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) solid += PixelAt(s.get(), x, y).a > 200 ? 1 : 0;
  }
  double share = double(solid) / (double(s->w) * s->h);
  EXPECT_GT(share, 0.15) << picture.path;
  EXPECT_LT(share, 0.85) << picture.path;
}

INSTANTIATE_TEST_SUITE_P(Data, PictureTest, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// Mean difference of two pixel columns, over the three colour channels.
double ColumnDifference(const SDL_Surface* s, int a, int b) {
  double total = 0;
  for (int y = 0; y < s->h; ++y) {
    SDL_Color p = PixelAt(s, a, y), q = PixelAt(s, b, y);
    total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
  }
  return total / (3.0 * s->h);
}

// The two copies of the background stand 1499 pixels apart: column 1499 of one is seen next to
// column 1 of the other, so column 1499 must continue column 0 like any two neighbours do.
TEST(Background, WrapsWithoutASeam) {
  Surface s = LoadRgba(DataFile("画像/back.jpg"));
  ASSERT_TRUE(s);
  double seam = ColumnDifference(s.get(), 1499, 0);
  double neighbours = 0;
  for (int x : {1, 300, 700, 1100})
    neighbours = std::max(neighbours, ColumnDifference(s.get(), x, x + 1));
  EXPECT_LE(seam, neighbours + 1.0);
}

// Blocks are laid side by side and stacked; their opposite edges must match.
TEST(Blocks, TileWithoutSeams) {
  Surface earth = LoadRgba(DataFile("画像/block.jpg"));
  Surface lawn = LoadRgba(DataFile("画像/blockAnother.png"));
  ASSERT_TRUE(earth && lawn);
  EXPECT_LE(ColumnDifference(earth.get(), 49, 0), 12.0);
  EXPECT_LE(ColumnDifference(lawn.get(), 49, 0), 12.0);
  // The lawn's earth sits on a covered block: its bottom row continues into the earth's top row.
  double rows = 0;
  for (int x = 0; x < 50; ++x) {
    SDL_Color p = PixelAt(lawn.get(), x, 14), q = PixelAt(earth.get(), x, 0);
    rows += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
  }
  EXPECT_LE(rows / 150.0, 12.0);
}

// --- stages
// ---------------------------------------------------------------------------------------

class StageFileTest : public ::testing::TestWithParam<int> {};

TEST_P(StageFileTest, HoldsNineThousandCellsAndAFlatStart) {
  std::string path = "ステージ/Stage" + std::to_string(GetParam()) + ".txt";
  std::vector<unsigned char> bytes = ReadBytes(DataFile(path));
  ASSERT_EQ(bytes.size(), 9000u) << path;
  EXPECT_TRUE(
      std::all_of(bytes.begin(), bytes.end(), [](unsigned char c) { return c == '0' || c == '1'; }))
      << path << " holds a character other than 0 and 1";
  // The runner starts standing on the bottom row over columns 2 and 3: the first columns are one
  // bottom block with open space above it.
  for (int column = 0; column < 8; ++column) {
    std::string cells(bytes.begin() + column * 30, bytes.begin() + column * 30 + 30);
    EXPECT_EQ(cells, "1" + std::string(29, '0')) << path << " column " << column;
  }
}

INSTANTIATE_TEST_SUITE_P(Data, StageFileTest, ::testing::Values(1, 2, 3, 4));

// --- music
// ----------------------------------------------------------------------------------------

// What a Standard MIDI File holds, as far as these tests care.
struct MidiSummary {
  int format = -1;
  int tracks = 0;
  std::map<int, int> notesPerChannel;  // channel 1-16 -> note-on count
  double lastNoteSeconds = 0;
  std::string error;
};

std::uint32_t BigEndian(const std::vector<unsigned char>& d, size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | d[at + i];
  return v;
}

MidiSummary ReadMidi(const std::vector<unsigned char>& d) {
  MidiSummary m;
  if (d.size() < 14 || std::string(d.begin(), d.begin() + 4) != "MThd" || BigEndian(d, 4, 4) != 6) {
    m.error = "no MThd header";
    return m;
  }
  m.format = static_cast<int>(BigEndian(d, 8, 2));
  int declaredTracks = static_cast<int>(BigEndian(d, 10, 2));
  int division = static_cast<int>(BigEndian(d, 12, 2));
  if (division <= 0 || division & 0x8000) {
    m.error = "unexpected time division";
    return m;
  }
  std::multimap<long, int> tempos;  // tick -> microseconds per quarter note
  std::vector<long> noteTicks;
  size_t at = 14;
  while (at + 8 <= d.size()) {
    size_t length = BigEndian(d, at + 4, 4);
    size_t end = at + 8 + length;
    if (std::string(d.begin() + at, d.begin() + at + 4) != "MTrk" || end > d.size()) {
      m.error = "broken track chunk";
      return m;
    }
    ++m.tracks;
    size_t i = at + 8;
    long tick = 0;
    int status = 0;
    auto readVarLen = [&]() {
      long v = 0;
      for (int n = 0; n < 4 && i < end; ++n) {
        unsigned char b = d[i++];
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80)) break;
      }
      return v;
    };
    while (i < end) {
      tick += readVarLen();
      if (i >= end) break;
      unsigned char b = d[i];
      if (b == 0xff) {  // meta event
        if (i + 2 > end) break;
        int type = d[i + 1];
        i += 2;
        size_t len = static_cast<size_t>(readVarLen());
        if (i + len > end) break;
        if (type == 0x51 && len == 3) tempos.emplace(tick, static_cast<int>(BigEndian(d, i, 3)));
        i += len;
        continue;
      }
      if (b == 0xf0 || b == 0xf7) {  // system exclusive
        ++i;
        i += readVarLen();
        continue;
      }
      if (b & 0x80) {
        status = b;
        ++i;
      }
      if (status == 0) {
        m.error = "data byte without a status";
        return m;
      }
      int kind = status & 0xf0;
      int dataBytes = kind == 0xc0 || kind == 0xd0 ? 1 : 2;
      if (kind == 0x90 && i + 1 < end && d[i + 1] > 0) {
        ++m.notesPerChannel[(status & 0x0f) + 1];
        noteTicks.push_back(tick);
      }
      i += dataBytes;
    }
    at = end;
  }
  if (m.tracks != declaredTracks) m.error = "track count differs from the header";
  // Seconds of the last note-on, through the tempo map (120 bpm until the first tempo).
  long last = noteTicks.empty() ? 0 : *std::max_element(noteTicks.begin(), noteTicks.end());
  double seconds = 0;
  long from = 0;
  int tempo = 500000;
  for (auto [tick, t] : tempos) {
    if (tick >= last) break;
    seconds += double(tick - from) * tempo / 1e6 / division;
    from = tick;
    tempo = t;
  }
  m.lastNoteSeconds = seconds + double(last - from) * tempo / 1e6 / division;
  return m;
}

struct Tune {
  const char* name;
  const char* path;
  double shortest;  // seconds to the last note
  double longest;
  bool drums;  // General MIDI channel 10
};

const Tune kTunes[] = {
    {"Tettekoko", "音楽/てってこハムスター.mid", 48, 60, true},
    {"RunMusic", "音楽/runMusic.mid", 48, 60, true},
    {"GameOver", "音楽/gameover.mid", 2, 10, false},
};

class TuneTest : public ::testing::TestWithParam<Tune> {};

TEST_P(TuneTest, IsAStandardMidiFileWithSeveralParts) {
  const Tune& tune = GetParam();
  ASSERT_TRUE(fs::is_regular_file(DataFile(tune.path))) << tune.path;
  MidiSummary m = ReadMidi(ReadBytes(DataFile(tune.path)));
  ASSERT_EQ(m.error, "") << tune.path;
  EXPECT_EQ(m.format, 1) << tune.path;
  EXPECT_GE(m.tracks, 3) << tune.path;
  // A melody, a bass and (for the stage tunes) drums: at least three channels play notes.
  EXPECT_GE(m.notesPerChannel.size(), 3u) << tune.path;
  EXPECT_EQ(m.notesPerChannel.count(10) == 1, tune.drums) << tune.path;
  EXPECT_GE(m.lastNoteSeconds, tune.shortest) << tune.path;
  EXPECT_LE(m.lastNoteSeconds, tune.longest) << tune.path;
}

INSTANTIATE_TEST_SUITE_P(Data, TuneTest, ::testing::ValuesIn(kTunes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MidiReader, RejectsWhatIsNotAMidiFile) {
  EXPECT_NE(ReadMidi({}).error, "");
  std::vector<unsigned char> truncated = ReadBytes(DataFile("音楽/gameover.mid"));
  ASSERT_GT(truncated.size(), 40u);
  truncated.resize(truncated.size() - 20);
  EXPECT_NE(ReadMidi(truncated).error, "");
}

}  // namespace
