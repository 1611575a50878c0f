// Arbitrary bytes as an input script and as a keys script. What parses holds only frames and key
// codes in range; the two formats share one frame-range grammar, so a line is a valid input line
// exactly when it is a valid keys line once a key is added to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kit/script/keys_script.h"
#include "sim/input_script.h"

namespace {

// Each line's content before its comment, with " enter" added where it holds more than blanks.
std::string WithAKeyOnEveryLine(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::string out;
  if (text.starts_with(kByteOrderMark)) {
    out += kByteOrderMark;
    text.remove_prefix(kByteOrderMark.size());
  }
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    line = line.substr(0, line.find('#'));
    const size_t last = line.find_last_not_of(" \t\r");
    if (last != std::string_view::npos) {
      out += line.substr(0, last + 1);
      out += " enter";
    }
    out += '\n';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kit::script::kMaxScriptBytes) return -1;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;

  auto keys = kit::script::ParseKeysScript(text, error);
  if (keys) {
    for (const kit::script::KeyHold& hold : keys->holds) {
      if (hold.frames.from < 1 || hold.frames.to < hold.frames.from ||
          hold.frames.to > kit::script::kMaxScriptFrame || hold.code < 0 || hold.code > 255) {
        std::abort();
      }
      if (!keys->Down(hold.frames.to, hold.code)) std::abort();
    }
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }

  error.clear();
  auto input = sim::ParseInputScript(text, error);
  if (!input && error.empty()) std::abort();
  std::string keysError;
  if (input.has_value() !=
      kit::script::ParseKeysScript(WithAKeyOnEveryLine(text), keysError).has_value()) {
    std::abort();
  }
  return 0;
}
