// Opening the files the kit reads. Only regular files are read: a FIFO would block the game's
// thread until something writes to it, a device such as /dev/zero never ends, and a directory
// reads as nothing. The kind is checked on the opened descriptor, before a byte is read, and the
// open itself never waits.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace kit {

struct StdioCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using StdioFile = std::unique_ptr<std::FILE, StdioCloser>;

// `path` opened for reading when it is a regular file; nullptr with the reason in `error` when it
// cannot be opened or is a directory, FIFO, device or socket.
StdioFile OpenRegularFile(const std::filesystem::path& path, std::string& error);

// The whole of the regular file `path`; nothing, with the reason in `error`, when it cannot be
// opened, is no regular file, or holds more than `mostBytes` bytes.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t mostBytes,
                                           std::string& error);

// Whether `path` is a regular file, found out without reading it and without waiting.
bool IsRegularFile(const std::filesystem::path& path, std::string& error);

}  // namespace kit
