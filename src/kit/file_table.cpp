#include "kit/file_table.h"

#include "kit/data_path.h"
#include "kit/regular_file.h"

namespace kit {

int FileTable::Open(std::string_view cp932Path) { return OpenPath(ResolveGamePath(cp932Path)); }

int FileTable::OpenPath(const std::filesystem::path& path) {
  // A folder, FIFO or device in its place cannot be opened either: nothing is read from it.
  std::string error;
  StdioFile f = OpenRegularFile(path, error);
  if (!f) {
    std::fprintf(stderr, "kit: cannot open %s: %s\n", path.c_str(), error.c_str());
    return 0;
  }
  int handle = nextHandle_++;
  files_.emplace(handle, std::unique_ptr<std::FILE, FileCloser>(f.release()));
  return handle;
}

int FileTable::ReadChar(int handle) {
  auto it = files_.find(handle);
  if (it == files_.end()) return 0;
  int c = std::fgetc(it->second.get());
  if (c == EOF) return -1;
  return static_cast<signed char>(static_cast<unsigned char>(c));
}

int FileTable::Close(int handle) { return files_.erase(handle) ? 0 : -1; }

}  // namespace kit
