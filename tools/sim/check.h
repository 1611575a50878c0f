// `cagerunner-sim check`: what a level designer needs to know about a stage file.
#pragma once

#include <filesystem>
#include <ostream>

namespace sim {

// Writes the report; returns the exit status: 0 only for 9000 "0"/"1" characters that can be
// cleared, 1 otherwise, 2 when the file cannot be read.
int CheckStageFile(const std::filesystem::path& stageFile, std::ostream& out);

}  // namespace sim
