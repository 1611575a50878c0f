// CP932 (Windows Shift-JIS) to UTF-8, the one conversion every text and path of the game passes.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// Invalid or truncated sequences become U+FFFD; the conversion never fails and never stops early.
std::string Cp932ToUtf8(std::string_view cp932);

}  // namespace kit
