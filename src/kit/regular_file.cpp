#include "kit/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace kit {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// The descriptor of `path` when it is a regular file, in blocking mode again; -1 otherwise.
// O_NONBLOCK makes the open of a FIFO return at once instead of waiting for a writer.
Descriptor OpenChecked(const std::filesystem::path& path, struct stat& info, std::string& error) {
  // A device is not even opened: opening some has effects of its own. The descriptor is checked
  // again below, in case the path changed in between.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    error = std::string(KindOf(info.st_mode)) + ", not a file";
    return Descriptor(-1);
  }
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    error = std::strerror(errno);
    return Descriptor(-1);
  }
  if (::fstat(fd.get(), &info) != 0) {
    error = std::strerror(errno);
    return Descriptor(-1);
  }
  if (!S_ISREG(info.st_mode)) {
    error = std::string(KindOf(info.st_mode)) + ", not a file";
    return Descriptor(-1);
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = std::strerror(errno);
    return Descriptor(-1);
  }
  return Descriptor(fd.release());
}

}  // namespace

StdioFile OpenRegularFile(const std::filesystem::path& path, std::string& error) {
  struct stat info {};
  Descriptor fd = OpenChecked(path, info, error);
  if (fd.get() < 0) return nullptr;
  StdioFile file(::fdopen(fd.get(), "rb"));
  if (!file) {
    error = std::strerror(errno);
    return nullptr;
  }
  fd.release();
  return file;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t mostBytes,
                                           std::string& error) {
  struct stat info {};
  Descriptor fd = OpenChecked(path, info, error);
  if (fd.get() < 0) return std::nullopt;
  if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > mostBytes) {
    error = "the file is too large (" + std::to_string(info.st_size) + " bytes, at most " +
            std::to_string(mostBytes) + ")";
    return std::nullopt;
  }
  // The size may change while it is read: never more than the limit, and a file that grows past
  // it is refused too.
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t filled = 0;
  while (true) {
    if (filled == bytes.size()) {
      if (bytes.size() > mostBytes) {
        error = "the file is too large (more than " + std::to_string(mostBytes) + " bytes)";
        return std::nullopt;
      }
      bytes.resize(std::min(mostBytes + 1, bytes.size() + 4096));
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return std::nullopt;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

bool IsRegularFile(const std::filesystem::path& path, std::string& error) {
  struct stat info {};
  return OpenChecked(path, info, error).get() >= 0;
}

}  // namespace kit
