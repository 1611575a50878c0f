#include "kit/given_file.h"

#include <cstdio>

namespace kit {

std::optional<GivenFile> GivenFile::Open(const std::filesystem::path& path, std::string& error) {
  std::string why;
  GivenFile given;
  given.file_ = OpenRegularFile(path, why);
  if (!given.file_) {
    error = "cannot open " + path.string() + ": " + why;
    return std::nullopt;
  }
  // Opening this path opens the same file afresh, reading from its start (Linux).
  given.gamePath_ = "/proc/self/fd/" + std::to_string(::fileno(given.file_.get()));
  return given;
}

}  // namespace kit
