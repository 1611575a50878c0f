// Files the tools are given on the command line, read with a bound: only a regular file is read
// (a FIFO or a device could block or never end), and never more than a stage or script needs.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace sim {

// Whether `path` names a regular file (after symbolic links); else `error` says what it is.
bool IsRegularFile(const std::filesystem::path& path, std::string& error);

// Reads the whole of a regular file of at most `maxBytes` bytes into `text`. False, with `error`
// set to one line naming the file, when it is not a regular file, cannot be read or is longer.
bool ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text,
                  std::string& error);

}  // namespace sim
