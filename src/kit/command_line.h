// SPDX-License-Identifier: MIT
// A program's arguments split as other programs split theirs. Before "--", an argument that starts
// with "-" is an option (a lone "-" is a file name): one the program knows, with its value in the
// next argument when it takes one, or a usage error. "--" ends the options and is dropped, so a
// file named "-x" is given as "-- -x". Every other argument is an operand, in order.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct OptionSpec {
  std::string_view name;  // "--data"
  bool takesValue = false;
};

struct GivenOption {
  std::string name;
  std::string value;  // empty for an option without a value
};

struct SplitArguments {
  std::vector<GivenOption> options;  // in the order given
  std::vector<std::string> operands;
};

// The arguments split, or nullopt with `error` set to one line without the program's name
// ("unknown option \"--x\"", "--data needs a value").
std::optional<SplitArguments> SplitCommandLine(const std::vector<std::string>& args,
                                               std::span<const OptionSpec> known,
                                               std::string& error);

// What a usage error adds to its line: " (see PROGRAM --help)".
std::string SeeHelp(std::string_view program);

}  // namespace kit
