// The SDL kit's text, headless: a software renderer on a 640×480 surface, pixels read back.
#include "kit/sdl/text.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "kit/data_path.h"

namespace {

using kit::sdl::TextRenderer;

// Draws text with a software renderer onto a plain memory surface and measures the pixels that are
// no longer black. Most checks go through one path: clear, convert the text to CP932, draw it at a
// known place, then gather the count, bounds, colours and shape of the ink. From these the tests
// judge face, size, weight and smoothing without comparing whole pictures. The last two read the
// renderer's counters instead, to show what is cached and what is let go.
constexpr std::uint32_t kBlack = 0xFF000000;

// The game's texts are CP932; the tests write them in UTF-8 for reading's sake.
std::string Cp932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  // Twice the input is always room enough: CP932 takes at most two bytes for a character and UTF-8
  // at least one.
  std::string out(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  size_t converted = iconv(cd, &in, &inLeft, &dst, &dstLeft);
  iconv_close(cd);
  EXPECT_NE(converted, static_cast<size_t>(-1)) << utf8;
  // iconv counts the free room down as it writes, so the difference is the converted length. For
  // \"ステージ1\" the 13 bytes of UTF-8 get a buffer of 26; 17 stay free and 9 are kept.
  out.resize(out.size() - dstLeft);
  return out;
}

// The non-black pixels of the frame.
struct Ink {
  int pixels = 0;
  // The bounds start inside out, so the first pixel found sets all four. With no ink the width
  // stays negative, and a check for a minimum width fails as it should.
  int left = 640, top = 480, right = -1, bottom = -1;  // inclusive bounds
  std::set<std::uint32_t> colours;
  // One flag per pixel, row by row: (x, y) is at y * 640 + x. It lets two drawings be compared by
  // shape.
  std::vector<bool> mask = std::vector<bool>(640 * 480);
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// SDL is started once for the whole suite, while each test gets its own surface, renderer and text
// object, so fonts, strings and counters do not carry over from one test to the next.
class TextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL reads the variable when its video part starts, so it has to be set before SDL_Init. The
    // dummy driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    kit::SetDataDirectory(CAGE_DATA_DIR);
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    Clear();
  }
  void TearDown() override {
    // Textures belong to the renderer that made them, so the cached ones go first, then the
    // renderer, and last the surface it draws on.
    text_.DropTextures();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  void Clear() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }

  Ink ReadInk() {
    // SDL may hold drawing commands back in a batch. They must be carried out before the surface's
    // memory is read directly.
    SDL_RenderFlush(renderer_);
    Ink ink;
    for (int y = 0; y < 480; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch);
      for (int x = 0; x < 640; ++x) {
        // The whole value is compared, alpha included, so a black pixel that is not opaque would
        // count as ink.
        if (row[x] == kBlack) continue;
        ++ink.pixels;
        ink.colours.insert(row[x]);
        ink.mask[y * 640 + x] = true;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
    }
    return ink;
  }

  // The ink of `utf8Text` drawn alone in `font` at (100, 100).
  Ink DrawAlone(const kit::sdl::Font& font, const std::string& utf8Text, KitColor colour) {
    // Clearing first keeps the ink of an earlier drawing out of the measurement.
    Clear();
    EXPECT_EQ(text_.Draw(renderer_, font, 100, 100, Cp932(utf8Text), colour), 0);
    return ReadInk();
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  TextRenderer text_;
};

TEST_F(TextTest, PushEnterInTheDefaultFontIsPureBlueInsideItsBox) {
  auto font = text_.DefaultFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(TextRenderer::Describe(*font).family, "IPAGothic");
  ASSERT_EQ(text_.Draw(renderer_, *font, 280, 400, "PUSH ENTER", 0x0000FF), 0);

  Ink ink = ReadInk();
  // Ten half-width characters of a 16-pixel fixed-width face: 8 pixels each.
  EXPECT_GE(ink.left, 280);
  EXPECT_LE(ink.left, 282);
  // The box is 10 * 8 = 80 pixels wide, from 280 to 359. The lower limit on the width, 60, shows
  // that the whole string was drawn and not just its start.
  EXPECT_LT(ink.right, 280 + 10 * 8);
  EXPECT_GT(ink.width(), 10 * 6);
  EXPECT_GE(ink.top, 400);
  EXPECT_LT(ink.bottom, 400 + 16);
  EXPECT_GE(ink.height(), 10);
  // Not antialiased: the exact colour and nothing in between.
  EXPECT_EQ(ink.colours, std::set<std::uint32_t>{0xFF0000FF});
}

TEST_F(TextTest, StageNameInMeiryoShowsAntialiasedJapaneseGlyphs) {
  auto font = text_.OpenFont(Cp932("メイリオ"), 30, 2, 2, -1, 0);
  ASSERT_NE(font, nullptr);
  // Two families are accepted, as either may stand in for the face asked for.
  EXPECT_TRUE(std::set<std::string>({"VL PGothic", "IPAPGothic"})
                  .contains(TextRenderer::Describe(*font).family))
      << TextRenderer::Describe(*font).family;

  Ink stage = DrawAlone(*font, "ステージ1", 0xFFFFFF);
  EXPECT_GE(stage.top, 100);
  EXPECT_LE(stage.bottom, 100 + 30);
  EXPECT_GT(stage.width(), 4 * 20);
  EXPECT_TRUE(stage.colours.contains(0xFFFFFFFF));
  EXPECT_GT(stage.colours.size(), 10u) << "edges are not antialiased";

  // Real glyphs, not the same empty box for every character: each pair differs in shape.
  const std::vector<std::string> glyphs = {"ス", "テ", "ジ", "ー"};
  std::vector<Ink> inks;
  for (const auto& glyph : glyphs) inks.push_back(DrawAlone(*font, glyph, 0xFFFFFF));
  // Four glyphs make six pairs. All were drawn at the same spot, so their masks can be compared
  // pixel by pixel; empty boxes would all match.
  for (size_t a = 0; a < inks.size(); ++a) {
    for (size_t b = a + 1; b < inks.size(); ++b) {
      int differing = 0;
      for (size_t i = 0; i < inks[a].mask.size(); ++i)
        differing += inks[a].mask[i] != inks[b].mask[i];
      EXPECT_GT(differing, 30) << glyphs[a] << " and " << glyphs[b] << " look alike";
    }
  }
}

struct Alias {
  const char* face;
  std::set<std::string> families;
};

TEST_F(TextTest, FacesTheGameNamesResolveToTheirStandIns) {
  const Alias aliases[] = {
      {"メイリオ", {"VL PGothic", "IPAPGothic"}},
      {"ＭＳ ゴシック", {"IPAGothic"}},
      {"Jokerman", {"Leckerli One"}},
  };
  for (const auto& alias : aliases) {
    auto font = text_.OpenFont(Cp932(alias.face), 50, 5, 2, -1, 0);
    ASSERT_NE(font, nullptr) << alias.face;
    EXPECT_TRUE(alias.families.contains(TextRenderer::Describe(*font).family))
        << alias.face << " became " << TextRenderer::Describe(*font).family;
  }
}

TEST_F(TextTest, UnknownFaceStillDrawsJapaneseWithAFallback) {
  auto font = text_.OpenFont("No Such Face At All", 30, 2, 2, -1, 0);
  ASSERT_NE(font, nullptr);
  // A face that lacks Japanese glyphs would leave too little ink or too narrow a line to pass.
  Ink ink = DrawAlone(*font, "ステージ1", 0xFFFFFF);
  EXPECT_GT(ink.pixels, 200);
  EXPECT_GT(ink.width(), 4 * 20);
}

TEST_F(TextTest, SizeIsTheLineHeightInPixels) {
  for (const char* face : {"メイリオ", "Jokerman", "ＭＳ ゴシック"}) {
    for (int size : {16, 30, 50}) {
      auto font = text_.OpenFont(Cp932(face), size, 5, 2, -1, 0);
      ASSERT_NE(font, nullptr);
      // The size asked for is the height of the line, not of the letters, and may be off by one
      // through rounding.
      EXPECT_NEAR(TextRenderer::Describe(*font).lineHeight, size, 1) << face << " " << size;
      Ink ink = DrawAlone(*font, "Hg", 0xFFFFFF);
      EXPECT_GE(ink.top, 100) << face << " " << size;
      // Latin descenders may reach a little below a Japanese face's em box.
      EXPECT_LE(ink.bottom, 100 + size + size / 8) << face << " " << size;
      // The letters must still fill most of the line. At size 50 the ink has to be at least 30
      // pixels high and end no lower than 100 + 50 + 6 = 156.
      EXPECT_GE(ink.height(), size * 6 / 10) << face << " " << size;
    }
  }
}

TEST_F(TextTest, HeavyThicknessDrawsBolderThanMedium) {
  auto medium = text_.OpenFont(Cp932("メイリオ"), 50, 5, 2, -1, 0);
  auto heavy = text_.OpenFont(Cp932("メイリオ"), 50, 8, 2, -1, 0);
  ASSERT_NE(medium, nullptr);
  ASSERT_NE(heavy, nullptr);
  const int mediumInk = DrawAlone(*medium, "GAME OVER", 0xFFFFFF).pixels;
  const int heavyInk = DrawAlone(*heavy, "GAME OVER", 0xFFFFFF).pixels;
  // The heavy text needs more than a tenth more ink than the medium one. Both have the same face,
  // size and words, so the thickness alone makes the difference.
  EXPECT_GT(heavyInk, mediumInk * 11 / 10);
}

TEST_F(TextTest, InvalidBytesDrawAsReplacementsWithoutLosingTheLine) {
  auto font = text_.DefaultFont();
  ASSERT_NE(font, nullptr);
  Clear();
  // The last byte opens a two-byte character that never ends, so the converter must cope with the
  // text stopping there as well as with a bad byte in the middle.
  EXPECT_EQ(text_.Draw(renderer_, *font, 10, 10, "A\x80Z\x83", 0xFFFFFF), 0);
  Ink ink = ReadInk();
  EXPECT_GT(ink.width(), 3 * 6);  // A, a replacement, Z and another replacement
  // An empty string has nothing to render, but still counts as a successful draw.
  EXPECT_EQ(text_.Draw(renderer_, *font, 10, 10, "", 0xFFFFFF), 0);
}

// The game makes its menu font, draws its items and releases the font in every frame.
TEST_F(TextTest, FontsMadeEveryFrameAreResolvedAndRenderedOnce) {
  const std::string face = Cp932("メイリオ");
  const std::vector<std::string> items = {Cp932("ステージ1"), Cp932("ステージ2"),
                                          Cp932("ステージ3"), Cp932("ステージ4"),
                                          Cp932("タイトルへ")};
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 1000; ++frame) {
    // The font is let go at the end of each round, so whatever saves work between frames has to be
    // kept by the text object and not by the font handed out.
    auto font = text_.OpenFont(face, 30, 2, 2, -1, 0);
    ASSERT_NE(font, nullptr);
    for (size_t i = 0; i < items.size(); ++i) {
      ASSERT_EQ(text_.Draw(renderer_, *font, 100, 100 + 50 * int(i), items[i], 0x0A64FF), 0);
    }
    auto plain = text_.DefaultFont();
    ASSERT_EQ(text_.Draw(renderer_, *plain, 280, 400, "PUSH ENTER", 0x0000FF), 0);
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const TextRenderer::Counters counters = text_.GetCounters();
  // After 1000 frames the counts are those of a single one: two faces, two font files, and six
  // strings, the five items and the prompt.
  EXPECT_EQ(counters.faceLookups, 2);
  EXPECT_EQ(counters.fontFilesOpened, 2);
  EXPECT_EQ(counters.stringsRendered, 6);
  // Mostly the software renderer's blending; a lookup per frame would show up far above this.
  EXPECT_LT(elapsed, std::chrono::seconds(5));
}

TEST_F(TextTest, RenderedStringsAreCachedWithABound) {
  auto font = text_.DefaultFont();
  ASSERT_NE(font, nullptr);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(text_.Draw(renderer_, *font, 0, 0, "score " + std::to_string(i), 0xFFFFFF), 0);
  }
  // All the strings differ, so each had to be rendered once. The counter goes up for a rendering,
  // not for a draw that finds its string in the cache.
  ASSERT_EQ(text_.GetCounters().stringsRendered, 1000);
  // The latest strings are still there; the oldest were let go.
  ASSERT_EQ(text_.Draw(renderer_, *font, 0, 0, "score 999", 0xFFFFFF), 0);
  EXPECT_EQ(text_.GetCounters().stringsRendered, 1000);
  ASSERT_EQ(text_.Draw(renderer_, *font, 0, 0, "score 0", 0xFFFFFF), 0);
  // Rendering the first string again proves it had been dropped, so the cache holds fewer than the
  // 1000 strings drawn.
  EXPECT_EQ(text_.GetCounters().stringsRendered, 1001);
}

}  // namespace
