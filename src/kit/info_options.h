// SPDX-License-Identifier: MIT
// The two options every program of the game answers before doing anything else: --help prints the
// usage on standard output, --version the program's name and version. Anything else is left to the
// program.
#pragma once

#include <optional>
#include <string_view>

namespace kit {

// The release, from the build's project version.
std::string_view Version();

// When the first argument is --help (or -h) or --version: prints the answer on standard output and
// returns the exit status (0, or 1 when standard output cannot be written). Otherwise nothing.
std::optional<int> AnswerInfoOption(int argc, char** argv, std::string_view program,
                                    std::string_view usage);

}  // namespace kit
