// SPDX-License-Identifier: MIT
#include "kit/data_path.h"

#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include "kit/cp932.h"

// Set by the build from the install layout; these defaults are CMake's default layout.
#ifndef CAGE_INSTALLED_DATA_DIR
#define CAGE_INSTALLED_DATA_DIR "/usr/local/share/cagerunner"
#endif
#ifndef CAGE_DATA_DIR_FROM_EXECUTABLE
#define CAGE_DATA_DIR_FROM_EXECUTABLE "../share/cagerunner"
#endif

namespace kit {
namespace fs = std::filesystem;
namespace {

// Turns the game's CP932 paths into file system paths. A relative path goes under one data folder,
// which DataDirectory searches for on first use and keeps in ChosenDir. SetDataDirectory replaces
// that choice, so calling it before the first lookup avoids the search; paths already resolved
// keep their old folder.
std::optional<fs::path>& ChosenDir() {
  static std::optional<fs::path> dir;
  return dir;
}

fs::path FindDataDirectory() {
  std::error_code ec;
  // If the link cannot be read, exe is empty and both candidates based on the executable drop out.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  const fs::path working = fs::current_path(ec);
  const std::vector<fs::path> candidates = DataDirectoryCandidates(exe, working);
  for (const fs::path& dir : candidates) {
    if (HoldsGameData(dir)) return dir;
  }
  std::string tried;
  for (const fs::path& dir : candidates) tried += (tried.empty() ? "" : ", ") + dir.string();
  std::fprintf(stderr, "kit: the game's data is in none of these folders: %s\n", tried.c_str());
  // Finding nothing is not fatal: DataDirectory keeps this fallback too, so the message is not
  // repeated.
  return working;
}

}  // namespace

std::vector<fs::path> DataDirectoryCandidates(const fs::path& executable, const fs::path& working) {
  // A build tree's own data comes first, so a developer's build never plays an installed copy.
  std::vector<fs::path> dirs;
  const fs::path bin = executable.empty() ? fs::path() : executable.parent_path();
  if (!executable.empty()) dirs.push_back(bin / "data");
  dirs.push_back(fs::path(CAGE_INSTALLED_DATA_DIR));
  if (!executable.empty()) {
    // With the default, an executable in /opt/bin gives /opt/share/cagerunner.
    dirs.push_back((bin / CAGE_DATA_DIR_FROM_EXECUTABLE).lexically_normal());
  }
  dirs.push_back(working);
  return dirs;
}

bool HoldsGameData(const fs::path& dir) {
  std::error_code ec;
  for (const char* part : {"画像", "音楽", "ステージ"}) {
    // One of the three folders is enough, and an error counts as absent instead of throwing.
    if (fs::is_directory(dir / fs::path(part), ec)) return true;
  }
  return false;
}

fs::path DataDirectory() {
  if (!ChosenDir()) ChosenDir() = FindDataDirectory();
  return *ChosenDir();
}

void SetDataDirectory(fs::path dir) { ChosenDir() = std::move(dir); }

fs::path ResolveGamePath(std::string_view cp932Path) {
  fs::path path(Cp932ToUtf8(cp932Path));
  if (path.is_absolute()) return path;
  return DataDirectory() / path;
}

}  // namespace kit
