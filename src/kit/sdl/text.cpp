// Placeholder until text lands: no font can be made.
#include "kit/sdl/text.h"

namespace kit::sdl {
class Font {};
struct TextRenderer::Impl {};
TextRenderer::TextRenderer() = default;
TextRenderer::~TextRenderer() = default;
std::shared_ptr<const Font> TextRenderer::OpenFont(std::string_view, int, int, int, int, int) {
  return nullptr;
}
std::shared_ptr<const Font> TextRenderer::DefaultFont() { return nullptr; }
int TextRenderer::Draw(SDL_Renderer*, const Font&, int, int, std::string_view, KitColor) {
  return -1;
}
void TextRenderer::DropTextures() {}
}  // namespace kit::sdl
