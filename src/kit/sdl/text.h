// Fonts and text for the SDL backend: fontconfig finds the face, SDL2_ttf renders, and both the
// opened fonts and the rendered strings are cached, because the game makes, uses and releases its
// fonts in every frame.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace kit::sdl {

class Font;  // opaque: a face at a size and weight, owned by the TextRenderer's cache

// What a face name turned into, for diagnostics and tests.
struct FontDescription {
  std::string family;  // the family fontconfig chose
  std::string file;
  int lineHeight = 0;  // pixels from the top of a line of text to its bottom
  bool antialiased = false;
};

class TextRenderer {
 public:
  // How often the expensive steps ran, so tests can show per-frame fonts are nearly free.
  struct Counters {
    int faceLookups = 0;      // fontconfig queries
    int fontFilesOpened = 0;  // TTF_OpenFont calls
    int stringsRendered = 0;  // strings rasterised into a texture
  };

  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // A font for the CP932 face name, or nullptr when none can be made (one line on stderr).
  // `size` is the line height in pixels; `thickness` the weight in hundreds (-1: 6); font types
  // with the 2 bit set (2, 3, …) are antialiased, the others are drawn in the exact colour only.
  // The font stays cached after the last shared_ptr to it is dropped.
  std::shared_ptr<const Font> OpenFont(std::string_view cp932Face, int size, int thickness,
                                       int fontType, int edgeSize, int italic);
  // The kit's default font: "ＭＳ ゴシック", 16 px, thickness 6, not antialiased.
  std::shared_ptr<const Font> DefaultFont();
  // Draws CP932 text with its top-left corner at (x, y). 0, or -1 when nothing could be drawn.
  int Draw(SDL_Renderer* renderer, const Font& font, int x, int y, std::string_view cp932Text,
           KitColor color);
  // Drops every cached texture (they belong to `renderer`); call before destroying a renderer.
  void DropTextures();
  // Frees fontconfig's configuration and font list, as the process ends while fonts are still
  // held; fonts already made stay usable, and the next new face loads them again.
  void CloseFontLookup();

  static const FontDescription& Describe(const Font& font);
  Counters GetCounters() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit::sdl
