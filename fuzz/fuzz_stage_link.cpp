// Any bytes as a stage link code (of either version): decoding never fails unsafely, and a code it
// accepts encodes its cells back to a code that decodes to the same cells. Any cells encode within
// the longest code and round-trip, and their code with any one character changed is refused: the
// check notices it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "stage_link/stage_link.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string RoundTrip(const stage_link::Cells& cells) {
  const std::string code = stage_link::Encode(cells);
  Check(code.size() <= stage_link::kLongestCode && code[0] == '2');
  std::string error;
  const auto back = stage_link::Decode(code, error);
  Check(back.has_value() && *back == cells);
  return code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (const auto cells = stage_link::Decode(text, error)) {
    RoundTrip(*cells);
  } else {
    Check(!error.empty() && error.find('\n') == std::string::npos);
  }
  stage_link::Cells bits;
  for (size_t i = 0; i < stage_link::kCells && i / 8 < size; ++i) {
    bits[i] = (data[i / 8] >> (7 - i % 8)) & 1;
  }
  std::string code = RoundTrip(bits);
  if (size >= 2) {
    // The first two bytes choose a character after the version and method, and its new value.
    const size_t at = 2 + (data[0] | data[1] << 8) % (code.size() - 2);
    const char replacement = kAlphabet[data[size - 1] % 64];
    if (replacement != code[at]) {
      code[at] = replacement;
      Check(!stage_link::Decode(code, error).has_value());
    }
  }
  return 0;
}
