#include "kit/sdl/text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "kit/cp932.h"
#include "kit/data_path.h"
#include "kit/sdl/font_resolver.h"
#include "kit/sdl/sdl_owners.h"
#include "kit/sdl/warn_once.h"

namespace kit::sdl {
namespace {

// "ＭＳ ゴシック" in CP932, the face the game's plain texts are drawn in.
constexpr std::string_view kDefaultFace = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
constexpr int kDefaultSize = 16;
constexpr int kDefaultThickness = 6;
constexpr int kLargestSize = 512;
// Enough for every string of a few screens; the game draws a dozen per frame.
constexpr std::size_t kCachedStrings = 256;
// The game's strings are a few thousand pixels each; a long string in a huge face is megabytes.
constexpr std::size_t kCachedTextBytes = 32u << 20;
// Enough for every face and size a game asks for; each open font file holds megabytes, so faces
// nothing uses any more are let go beyond this many.
constexpr std::size_t kCachedFonts = 32;

// SDL_ttf counts its users; every open font holds a share so fonts handed to the game may
// outlive the renderer without touching a shut-down library.
class TtfSession {
 public:
  static std::shared_ptr<TtfSession> Start(WarnOnce& warn) {
    if (TTF_Init() != 0) {
      warn(std::string("SDL_ttf cannot start, so no text is drawn: ") + TTF_GetError());
      return nullptr;
    }
    return std::shared_ptr<TtfSession>(new TtfSession);
  }
  ~TtfSession() { TTF_Quit(); }
  TtfSession(const TtfSession&) = delete;
  TtfSession& operator=(const TtfSession&) = delete;

 private:
  TtfSession() = default;
};

class TtfFont {
 public:
  TtfFont(std::shared_ptr<TtfSession> session, TTF_Font* font)
      : session_(std::move(session)), font_(font) {}
  ~TtfFont() { TTF_CloseFont(font_); }
  TtfFont(const TtfFont&) = delete;
  TtfFont& operator=(const TtfFont&) = delete;
  TTF_Font* get() const { return font_; }

 private:
  std::shared_ptr<TtfSession> session_;
  TTF_Font* font_;
};

// TTF_OpenFont's size is the em size, but the game's size is the height of a line of text:
// pick the point size whose line height comes closest.
void FitLineHeight(TTF_Font* font, int target) {
  const int opened = TTF_FontHeight(font);
  if (opened <= 0 || opened == target) return;
  int best = target;
  int bestError = std::abs(opened - target);
  const int guess = static_cast<int>(std::lround(double(target) * target / opened));
  for (int points : {guess - 1, guess, guess + 1}) {
    if (points < 1 || TTF_SetFontSize(font, points) != 0) continue;
    const int error = std::abs(TTF_FontHeight(font) - target);
    if (error < bestError) {
      best = points;
      bestError = error;
    }
  }
  TTF_SetFontSize(font, best);
}

// The first character of UTF-8 `text` the font has no glyph for, or 0 when it has them all.
Uint32 FirstMissingGlyph(TTF_Font* font, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    Uint32 code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) {
      code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += length;
    if (code > ' ' && !TTF_GlyphIsProvided32(font, code)) return code;
  }
  return 0;
}

}  // namespace

class Font {
 public:
  Font(std::shared_ptr<TtfFont> ttf, FontDescription description, std::uint64_t id)
      : ttf(std::move(ttf)), description(std::move(description)), id(id) {}
  const std::shared_ptr<TtfFont> ttf;
  const FontDescription description;
  const std::uint64_t id;  // names the font in the string cache; never reused
};

struct TextRenderer::Impl {
  // A request as the game makes it; the same request in the next frame finds the same font.
  using FontKey =
      std::tuple<std::string, int, int, bool, bool>;  // face, size, thickness, aa, italic
  // The same request, looked up by a view of the face name so finding it allocates nothing.
  using FontKeyView = std::tuple<std::string_view, int, int, bool, bool>;
  struct FontKeyLess {
    using is_transparent = void;
    static FontKeyView View(const FontKey& key) {
      return {std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key),
              std::get<4>(key)};
    }
    static const FontKeyView& View(const FontKeyView& key) { return key; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return View(a) < View(b);
    }
  };
  // An opened file at a size and style, shared by every face name that resolves to it.
  using FileKey = std::tuple<std::string, int, int, int>;  // file, index, line height, style

  struct TextKey {
    std::uint64_t font;
    KitColor color;
    std::string text;
  };
  // A string drawn in this frame is looked up by a view of it, so finding it allocates nothing.
  struct TextKeyView {
    std::uint64_t font;
    KitColor color;
    std::string_view text;
  };
  static TextKeyView View(const TextKey& key) { return {key.font, key.color, key.text}; }
  static TextKeyView View(const TextKeyView& key) { return key; }
  struct TextKeyHash {
    using is_transparent = void;
    template <typename Key>
    std::size_t operator()(const Key& key) const {
      const TextKeyView view = View(key);
      return std::hash<std::string_view>()(view.text) ^ (view.font * 0x9E3779B97F4A7C15ull) ^
             (std::size_t(view.color) << 1);
    }
  };
  struct TextKeyEqual {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      const TextKeyView x = View(a);
      const TextKeyView y = View(b);
      return x.font == y.font && x.color == y.color && x.text == y.text;
    }
  };
  struct RenderedText {
    TextKey key;
    TexturePtr texture;
    int width;
    int height;
  };

  WarnOnce warn;
  std::set<std::string> filesLackingGlyphs;  // said once each
  // Started with the first font, like the resolver: a game that draws no text never pays.
  std::shared_ptr<TtfSession> ttf;
  bool ttfTried = false;
  std::unique_ptr<FontResolver> resolver;  // made on first use: a game without text never pays
  std::map<FontKey, std::shared_ptr<const Font>, FontKeyLess> fonts;  // nullptr: a face that failed
  std::map<FileKey, std::shared_ptr<TtfFont>> files;
  std::list<RenderedText> recentTexts;  // most recently drawn first
  std::size_t cachedTextBytes = 0;      // the pixels of their textures
  std::unordered_map<TextKey, std::list<RenderedText>::iterator, TextKeyHash, TextKeyEqual>
      textIndex;
  SDL_Renderer* textureOwner = nullptr;
  Counters counters;
  std::uint64_t nextFontId = 1;

  std::shared_ptr<TtfFont> OpenFile(const ResolvedFace& face, int lineHeight) {
    int style = TTF_STYLE_NORMAL;
    if (face.syntheticBold) style |= TTF_STYLE_BOLD;
    if (face.syntheticItalic) style |= TTF_STYLE_ITALIC;
    FileKey key{face.file, face.index, lineHeight, style};
    if (auto found = files.find(key); found != files.end()) return found->second;
    ++counters.fontFilesOpened;
    TTF_Font* opened = TTF_OpenFontIndex(face.file.c_str(), lineHeight, face.index);
    if (opened == nullptr) {
      warn("cannot open font " + face.file + ": " + TTF_GetError());
      return nullptr;
    }
    auto font = std::make_shared<TtfFont>(ttf, opened);
    FitLineHeight(opened, lineHeight);
    TTF_SetFontStyle(opened, style);
    files.emplace(std::move(key), font);
    return font;
  }

  std::shared_ptr<const Font> MakeFont(std::string_view cp932Face, int size, int thickness,
                                       bool antialiased, bool italic) {
    if (!resolver) resolver = std::make_unique<FontResolver>(DataDirectory() / "fonts.conf", warn);
    const FaceRequest request{Cp932ToUtf8(cp932Face), size, thickness, italic};
    ++counters.faceLookups;
    std::vector<ResolvedFace> faces = resolver->Resolve(request, false);
    std::shared_ptr<TtfFont> opened = faces.empty() ? nullptr : OpenFile(faces.front(), size);
    if (!opened) {
      // The best match is unusable: take the first of fontconfig's fallbacks that opens.
      faces = resolver->Resolve(request, true);
      auto usable = std::find_if(faces.begin(), faces.end(), [&](const ResolvedFace& face) {
        return (opened = OpenFile(face, size)) != nullptr;
      });
      faces.erase(faces.begin(), usable);
    }
    if (!opened) {
      warn("no font can be opened for the face \"" + request.face + "\"");
      return nullptr;
    }
    FontDescription description{faces.front().family, faces.front().file,
                                TTF_FontHeight(opened->get()), antialiased};
    return std::make_shared<const Font>(std::move(opened), std::move(description), nextFontId++);
  }

  const RenderedText* Render(const Font& font, std::string_view cp932Text, KitColor color) {
    const TextKeyView wanted{font.id, color & 0xFFFFFF, cp932Text};
    if (auto found = textIndex.find(wanted); found != textIndex.end()) {
      recentTexts.splice(recentTexts.begin(), recentTexts, found->second);
      return &recentTexts.front();
    }
    TextKey key{wanted.font, wanted.color, std::string(cp932Text)};
    ++counters.stringsRendered;
    const std::string utf8 = Cp932ToUtf8(cp932Text);
    const Uint32 missing = FirstMissingGlyph(font.ttf->get(), utf8);
    if (missing != 0 && filesLackingGlyphs.insert(font.description.file).second) {
      // Without a Japanese font fontconfig hands over whatever it has, which draws the menus as
      // empty boxes or nothing at all.
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(missing));
      warn("the font " + font.description.file + " (" + font.description.family +
           ") lacks characters of the game's texts, such as " + code +
           ", so some text shows as boxes or not at all; install fonts-ipafont-gothic or "
           "fonts-vlgothic");
    }
    const SDL_Color ink{Uint8(key.color >> 16), Uint8(key.color >> 8), Uint8(key.color), 255};
    // Blended gives grey-level edges; Solid gives the exact colour only, as the game's plain
    // texts and its non-antialiased fonts are drawn.
    SurfacePtr surface(font.description.antialiased
                           ? TTF_RenderUTF8_Blended(font.ttf->get(), utf8.c_str(), ink)
                           : TTF_RenderUTF8_Solid(font.ttf->get(), utf8.c_str(), ink));
    if (!surface) {
      warn(std::string("cannot render text: ") + TTF_GetError());
      return nullptr;
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(textureOwner, surface.get()));
    if (!texture) {
      warn(std::string("cannot make a texture for text: ") + SDL_GetError());
      return nullptr;
    }
    recentTexts.push_front({key, std::move(texture), surface->w, surface->h});
    textIndex.emplace(std::move(key), recentTexts.begin());
    cachedTextBytes += TextBytes(recentTexts.front());
    while (recentTexts.size() > 1 &&
           (recentTexts.size() > kCachedStrings || cachedTextBytes > kCachedTextBytes)) {
      cachedTextBytes -= TextBytes(recentTexts.back());
      textIndex.erase(recentTexts.back().key);
      recentTexts.pop_back();
    }
    return &recentTexts.front();
  }

  // Lets go of the faces and files only this cache still holds. A face made again later is
  // looked up again: a game that keeps within the limit never comes here.
  void ForgetUnusedFonts() {
    std::erase_if(fonts, [](const auto& entry) { return entry.second.use_count() <= 1; });
    std::erase_if(files, [](const auto& entry) { return entry.second.use_count() <= 1; });
  }

  static std::size_t TextBytes(const RenderedText& text) {
    return std::size_t(text.width) * std::size_t(text.height) * 4;
  }

  void DropTextures() {
    cachedTextBytes = 0;
    textIndex.clear();
    recentTexts.clear();
    textureOwner = nullptr;
  }
};

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {}

TextRenderer::~TextRenderer() = default;

std::shared_ptr<const Font> TextRenderer::OpenFont(std::string_view cp932Face, int size,
                                                   int thickness, int fontType, int /*edgeSize*/,
                                                   int italic) {
  // Outline edges are not drawn: the game asks only for fonts without one.
  if (!impl_->ttfTried) {
    impl_->ttfTried = true;
    impl_->ttf = TtfSession::Start(impl_->warn);
  }
  if (!impl_->ttf) return nullptr;
  size = size <= 0 ? kDefaultSize : std::min(size, kLargestSize);
  thickness = thickness < 0 ? kDefaultThickness : thickness;
  const bool antialiased = fontType >= 0 && (fontType & 2) != 0;
  const Impl::FontKeyView wanted{cp932Face, size, thickness, antialiased, italic != 0};
  if (auto found = impl_->fonts.find(wanted); found != impl_->fonts.end()) return found->second;
  Impl::FontKey key{std::string(cp932Face), size, thickness, antialiased, italic != 0};
  auto font = impl_->MakeFont(cp932Face, size, thickness, antialiased, italic != 0);
  impl_->fonts.emplace(std::move(key), font);
  if (impl_->fonts.size() > kCachedFonts) impl_->ForgetUnusedFonts();
  return font;
}

std::shared_ptr<const Font> TextRenderer::DefaultFont() {
  return OpenFont(kDefaultFace, kDefaultSize, kDefaultThickness, 0, -1, 0);
}

int TextRenderer::Draw(SDL_Renderer* renderer, const Font& font, int x, int y,
                       std::string_view cp932Text, KitColor color) {
  if (renderer == nullptr) return -1;
  if (renderer != impl_->textureOwner) {
    impl_->DropTextures();
    impl_->textureOwner = renderer;
  }
  if (cp932Text.empty()) return 0;
  const Impl::RenderedText* text = impl_->Render(font, cp932Text, color);
  if (text == nullptr) return -1;
  const SDL_Rect where{x, y, text->width, text->height};
  return SDL_RenderCopy(renderer, text->texture.get(), nullptr, &where) == 0 ? 0 : -1;
}

void TextRenderer::DropTextures() { impl_->DropTextures(); }

void TextRenderer::CloseFontLookup() { impl_->resolver.reset(); }

const FontDescription& TextRenderer::Describe(const Font& font) { return font.description; }

TextRenderer::Counters TextRenderer::GetCounters() const { return impl_->counters; }

}  // namespace kit::sdl
