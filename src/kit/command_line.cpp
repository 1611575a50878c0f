// SPDX-License-Identifier: MIT
#include "kit/command_line.h"

#include <algorithm>

namespace kit {

// Walks the arguments once, left to right, and sorts each into options or operands. The first
// unknown option or missing value ends the walk with nullopt and its message, dropping what was
// split so far. SeeHelp gives callers the ending for that message.
std::optional<SplitArguments> SplitCommandLine(const std::vector<std::string>& args,
                                               std::span<const OptionSpec> known,
                                               std::string& error) {
  SplitArguments split;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      split.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const auto spec = std::find_if(known.begin(), known.end(),
                                   [&](const OptionSpec& option) { return option.name == arg; });
    if (spec == known.end()) {
      error = "unknown option \"" + arg + "\"";
      return std::nullopt;
    }
    GivenOption given{arg, {}};
    if (spec->takesValue) {
      if (i + 1 == args.size()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      // The value is taken whatever it looks like: if "--data" takes one, "--data -- x" gives it
      // "--", and options have not ended.
      given.value = args[++i];
    }
    split.options.push_back(std::move(given));
  }
  return split;
}

std::string SeeHelp(std::string_view program) {
  return " (see " + std::string(program) + " --help)";
}

}  // namespace kit
