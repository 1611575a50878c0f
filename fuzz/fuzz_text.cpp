// Any CP932 text drawn in any face at any size, through the SDL kit headless: the input gives the
// size, thickness and font type, then a face name and the text, both arbitrary bytes. Faces are
// made, drawn with and released as the game does every frame, and the default face draws the text
// too. Nothing may crash, leak or grow without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "headless_kit.h"
#include "kit/backend.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadlessKit(/*audio=*/false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  // Sizes from -64 to 1000 and beyond the kit's largest, thickness -1 to 14, every font type.
  const int fontSize = static_cast<int>(data[0]) * 4 - 64;
  const int thickness = static_cast<int>(data[1] % 16) - 1;
  const int fontType = static_cast<int>(data[2] % 8) - 1;
  const std::string rest(reinterpret_cast<const char*>(data + 3), size - 3);
  // The face name runs to the first NUL; the text is what follows it.
  const std::string face = rest.substr(0, rest.find('\0'));
  const std::string text = face.size() < rest.size() ? rest.substr(face.size() + 1) : rest;
  const int font = CreateFontToHandle(face.c_str(), fontSize, thickness, fontType, -1, -1, 0, -1);
  if (font != -1) {
    DrawTextWithFont(10, 10, text.c_str(), MakeColor(255, 255, 255), font, 0, 0);
    DrawTextWithFont(-600, 470, text.c_str(), MakeColor(0, 0, 255), font, 0, 0);
    ReleaseHandle(font);
  }
  DrawText(0, 0, text.c_str(), MakeColor(data[0], data[1], data[2]));
  ClearScreen();
  return 0;
}
