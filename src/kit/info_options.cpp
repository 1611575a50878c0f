// SPDX-License-Identifier: MIT
#include "kit/info_options.h"

#include <cstdio>
#include <string>

#ifndef CAGE_VERSION
#error "the build defines CAGE_VERSION from the project version"
#endif

namespace kit {

std::string_view Version() { return CAGE_VERSION; }

std::optional<int> AnswerInfoOption(int argc, char** argv, std::string_view program,
                                    std::string_view usage) {
  if (argc < 2) return std::nullopt;
  const std::string_view option = argv[1];
  std::string answer;
  if (option == "--help" || option == "-h") {
    answer = usage;
  } else if (option == "--version") {
    answer = std::string(program) + " " + std::string(Version()) + "\n";
  } else {
    return std::nullopt;
  }
  // A full disk or a closed pipe is a failure, not an answer.
  const bool written = std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size();
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace kit
