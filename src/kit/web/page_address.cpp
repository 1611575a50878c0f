/*
 * Fills one PageAddress from main's arguments, trying the known options in turn. When an option is
 * repeated the last one wins, and those not given keep their defaults.
 */
#include "kit/web/page_address.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kit::web {

PageAddress ReadPageAddress(int argc, char** argv) {
  PageAddress address;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // "--from=12" gives "12"; "--from=" gives an empty text, which still counts as given.
    const auto valueOf = [&](std::string_view name) -> std::optional<std::string_view> {
      if (arg.substr(0, name.size()) != name) return std::nullopt;
      return arg.substr(name.size());
    };
    if (const auto code = valueOf("--stage=")) {
      address.stageCode = std::string(*code);
    } else if (const auto column = valueOf("--from=")) {
      address.fromColumn = std::atoi(std::string(*column).c_str());
    } else if (const auto text = valueOf("--keys=")) {
      address.keysScript = std::string(*text);
    } else if (arg == "--keys-unreadable") {
      address.keysUnreadable = true;
    } else if (const auto frame = valueOf("--close-at=")) {
      // Text that does not start with a number gives 0, the same as no --close-at at all.
      address.closeAt = std::atoi(std::string(*frame).c_str());
    } else if (arg == "--lines") {
      address.sceneLines = true;
    } else {
      std::fprintf(stderr, "page address: unknown argument %.*s\n", static_cast<int>(arg.size()),
                   arg.data());
    }
  }
  return address;
}

}  // namespace kit::web
