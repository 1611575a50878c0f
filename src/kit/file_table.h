// Read-only files opened by the game, by small integer handle. Shared by both backends.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>

namespace kit {

class FileTable {
 public:
  // A non-zero handle, or 0 when the file cannot be opened (one line on stderr).
  int Open(std::string_view cp932Path);
  // The same for a path on this machine, as tools are given one.
  int OpenPath(const std::filesystem::path& path);
  // The next byte as a signed 8-bit value; -1 at the end and on every later call; 0 for an
  // unknown handle.
  int ReadChar(int handle);
  // Closes the file; 0 on success, -1 for an unknown handle.
  int Close(int handle);
  void CloseAll() { files_.clear(); }
  int OpenCount() const { return static_cast<int>(files_.size()); }

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::map<int, std::unique_ptr<std::FILE, FileCloser>> files_;
  int nextHandle_ = 1;
};

}  // namespace kit
