#include "kit/sdl/font_resolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "kit/regular_file.h"

namespace kit::sdl {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

const FcChar8* FcText(const std::string& text) {
  return reinterpret_cast<const FcChar8*>(text.c_str());
}

// A numeric property of a matched font; variable fonts may report a range, whose top is used.
double NumberOf(const FcPattern* font, const char* object, double fallback) {
  FcValue value;
  if (FcPatternGet(font, object, 0, &value) != FcResultMatch) return fallback;
  switch (value.type) {
    case FcTypeInteger:
      return value.u.i;
    case FcTypeDouble:
      return value.u.d;
    case FcTypeRange: {
      double low = 0;
      double high = 0;
      return FcRangeGetDouble(value.u.r, &low, &high) ? high : fallback;
    }
    default:
      return fallback;
  }
}

// The face a matched (or sorted) font names, with the styling the file lacks.
std::optional<ResolvedFace> Describe(const FcPattern* font, const FaceRequest& request) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
    return std::nullopt;
  }
  ResolvedFace face;
  face.file = reinterpret_cast<const char*>(file);
  int index = 0;
  if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr) {
    face.family = reinterpret_cast<const char*>(family);
  }
  // A face without a heavy cut stays regular up to thickness 6; from 7 on the renderer
  // emboldens it. The system's synthetic-style rules, when present, already rewrite the weight
  // and slant of the match and say so with FC_EMBOLDEN and FC_MATRIX.
  FcBool embolden = FcFalse;
  FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden);
  const double weight = NumberOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
  face.syntheticBold = request.thickness >= 7 && (embolden || weight < FC_WEIGHT_DEMIBOLD);
  FcMatrix* slanting = nullptr;
  const bool slanted = FcPatternGetMatrix(font, FC_MATRIX, 0, &slanting) == FcResultMatch;
  const double slant = NumberOf(font, FC_SLANT, FC_SLANT_ROMAN);
  face.syntheticItalic = request.italic && (slanted || slant == FC_SLANT_ROMAN);
  return face;
}

// The aliases file is a few kilobytes.
constexpr std::size_t kMostAliasBytes = 1u << 20;

// What only adds font folders, caches or other files to a configuration, or could hide them:
// the kit's aliases file needs none of it, and a folder named there would be scanned, and cached,
// at every start. Element names are case-sensitive and follow "<" directly; an entity could
// expand to any of them.
constexpr std::array<std::string_view, 7> kRefusedMarkup = {
    "<dir", "<cachedir", "<include", "<remap-dir", "<reset-dirs", "<selectfont", "<!ENTITY",
};

// Why the aliases in `text` cannot be loaded, or nothing when they can.
std::optional<std::string> RefusedMarkupIn(std::string_view text) {
  for (std::string_view markup : kRefusedMarkup) {
    if (text.find(markup) != std::string_view::npos) {
      return "it may only give aliases, and it has " + std::string(markup) + ">";
    }
  }
  return std::nullopt;
}

}  // namespace

struct FontResolver::Config {
  FcConfig* config = nullptr;
  ~Config() {
    if (config != nullptr) FcConfigDestroy(config);
  }
};

FontResolver::FontResolver(const std::filesystem::path& aliasesFile, WarnOnce& warn)
    : config_(std::make_unique<Config>()) {
  // The system configuration without its fonts first, then our aliases on top, then the font
  // list once.
  config_->config = FcInitLoadConfig();
  if (config_->config == nullptr) {
    warn("fontconfig has no configuration; text falls back to fontconfig's defaults");
    return;
  }
  // Read here, once, and handed to fontconfig from memory, so fontconfig opens nothing of ours.
  std::string error;
  std::optional<std::string> aliases = ReadRegularFile(aliasesFile, kMostAliasBytes, error);
  std::optional<std::string> refused;
  if (!aliases) {
    warn("no font aliases at " + aliasesFile.string() + " (" + error +
         "); using the system fonts as they are");
  } else if ((refused = RefusedMarkupIn(*aliases))) {
    warn("the font aliases in " + aliasesFile.string() + " are not used: " + *refused);
  } else if (!FcConfigParseAndLoadFromMemory(config_->config, FcText(*aliases), FcTrue)) {
    warn("the font aliases in " + aliasesFile.string() + " cannot be read");
  }
  if (!FcConfigBuildFonts(config_->config)) warn("fontconfig cannot list the system fonts");
}

FontResolver::~FontResolver() = default;

std::vector<ResolvedFace> FontResolver::Resolve(const FaceRequest& request,
                                                bool allCandidates) const {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return {};
  // Thickness is the weight in hundreds on the OpenType scale (2 → 200 light, 5 → 500 medium,
  // 6 → 600 semibold, 7 → 700 bold); fontconfig converts that to its own scale and picks the
  // nearest weight the family has.
  const int thickness = std::clamp(request.thickness, 1, 9);
  FcPatternAddString(pattern.get(), FC_FAMILY, FcText(request.face));
  FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, request.pixelSize);
  FcPatternAddDouble(pattern.get(), FC_WEIGHT, FcWeightFromOpenTypeDouble(thickness * 100.0));
  FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config_->config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  std::vector<ResolvedFace> faces;
  FcResult result = FcResultNoMatch;
  if (!allCandidates) {
    PatternPtr match(FcFontMatch(config_->config, pattern.get(), &result));
    if (match) {
      if (auto face = Describe(match.get(), request)) faces.push_back(std::move(*face));
    }
    return faces;
  }
  FontSetPtr sorted(FcFontSort(config_->config, pattern.get(), FcTrue, nullptr, &result));
  if (!sorted) return faces;
  for (int i = 0; i < sorted->nfont; ++i) {
    PatternPtr prepared(FcFontRenderPrepare(config_->config, pattern.get(), sorted->fonts[i]));
    if (!prepared) continue;
    if (auto face = Describe(prepared.get(), request)) faces.push_back(std::move(*face));
  }
  return faces;
}

}  // namespace kit::sdl
