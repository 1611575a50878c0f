// `cagerunner-sim link` and `unlink`: a stage file to its link code and back.
#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

namespace sim {

// Prints the link code of the stage file, read as a stage start reads it. 0, or 2 with one line
// on stderr when it cannot be read.
int PrintLinkCode(const std::filesystem::path& stageFile, std::ostream& out);

// Writes the stage file of a link code (9000 characters, no line break). 0, or 2 with one line on
// stderr saying what is wrong with the code.
int PrintUnlinkedStage(std::string_view code, std::ostream& out);

}  // namespace sim
