// Finds the font file for a face name with fontconfig: the system configuration plus the game's
// own aliases (data/fonts.conf), asking for Japanese coverage so an unknown face still falls back
// to a face that has the game's kana and kanji.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/sdl/warn_once.h"

namespace kit::sdl {

struct FaceRequest {
  std::string face;  // UTF-8 family name, passed to fontconfig as a value, never as a pattern
  int pixelSize = 16;
  int thickness = 6;  // stroke weight in hundreds, 1..9
  bool italic = false;
};

struct ResolvedFace {
  std::string file;
  int index = 0;  // face index inside the file (collections, variable instances)
  std::string family;
  bool syntheticBold = false;    // the weight asked for is bold but the file is not
  bool syntheticItalic = false;  // italic asked for but the file is upright
};

class FontResolver {
 public:
  // Loads the system configuration with `aliasesFile` on top (one line on stderr if it is
  // missing or broken; the system configuration alone is used then).
  FontResolver(const std::filesystem::path& aliasesFile, WarnOnce& warn);
  ~FontResolver();
  FontResolver(const FontResolver&) = delete;
  FontResolver& operator=(const FontResolver&) = delete;

  // Every usable face, best first: fontconfig's match, then its sorted fallbacks. Empty when
  // fontconfig knows no font at all. `allCandidates` false stops after the best match.
  std::vector<ResolvedFace> Resolve(const FaceRequest& request, bool allCandidates) const;

 private:
  struct Config;
  std::unique_ptr<Config> config_;
};

}  // namespace kit::sdl
