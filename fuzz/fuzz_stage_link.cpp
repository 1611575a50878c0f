// Any bytes as a stage link code: decoding never fails unsafely, and a code it accepts encodes its
// cells back to a code that decodes to the same cells. Any cells encode within 1502 characters and
// round-trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "stage_link/stage_link.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void RoundTrip(const stage_link::Cells& cells) {
  const std::string code = stage_link::Encode(cells);
  Check(code.size() <= 1502);
  std::string error;
  const auto back = stage_link::Decode(code, error);
  Check(back.has_value() && *back == cells);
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
  RoundTrip(bits);
  return 0;
}
