// A file named on the command line for the game to read (a stage to play). The game's paths are
// CP932 bytes and a user's file name may be anything, so the file is opened here and kept open,
// and the game reads it through a path of plain ASCII that names the open file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "kit/regular_file.h"

namespace kit {

class GivenFile {
 public:
  // The file opened, or nullopt with `error` set to one line naming it ("cannot open …: why").
  static std::optional<GivenFile> Open(const std::filesystem::path& path, std::string& error);
  // The path the game opens it by, valid while this object lives.
  const char* GamePath() const { return gamePath_.c_str(); }

 private:
  StdioFile file_;
  std::string gamePath_;
};

}  // namespace kit
