// Where the game's relative asset paths are found.
#pragma once

#include <filesystem>
#include <string_view>

namespace kit {

// The data folder: set explicitly, or else `data/` beside the executable (a build tree), or
// `../share/cagerunner/` beside it (an installed game), or the working directory.
std::filesystem::path DataDirectory();
void SetDataDirectory(std::filesystem::path dir);

// A CP932 path from the game, converted to UTF-8; relative paths resolved against DataDirectory().
std::filesystem::path ResolveGamePath(std::string_view cp932Path);

}  // namespace kit
