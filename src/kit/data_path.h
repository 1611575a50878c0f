// SPDX-License-Identifier: MIT
// Where the game's relative asset paths are found.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace kit {

// The folders that may hold the game's data, in the order they are tried:
//   1. `data/` beside the executable (a build tree),
//   2. the folder the build was configured to install the data in (e.g.
//      /usr/share/games/cagerunner),
//   3. the install's data folder relative to the executable (e.g. ../share/cagerunner, for an
//      install moved to another prefix),
//   4. the working directory.
// `executable` is the running program; an empty path (unknown) skips 1 and 3.
std::vector<std::filesystem::path> DataDirectoryCandidates(const std::filesystem::path& executable,
                                                           const std::filesystem::path& working);
// True when `dir` holds the game's data (its pictures, music or stages folder).
bool HoldsGameData(const std::filesystem::path& dir);

// The data folder: set explicitly, or else the first candidate that holds the game's data. When
// none does, one line on stderr names the folders tried, and the working directory is used (the
// game then goes on as it does for any missing file).
std::filesystem::path DataDirectory();
void SetDataDirectory(std::filesystem::path dir);

// A CP932 path from the game, converted to UTF-8; relative paths resolved against DataDirectory().
std::filesystem::path ResolveGamePath(std::string_view cp932Path);

}  // namespace kit
