// Whatever stands at a path the kit opens, through the SDL kit headless: a regular file with the
// input's bytes, or a folder, FIFO, device, socket or symbolic link (dangling, looping, to a
// folder) in its place, opened as a stage file (and read to the end, as far as a stage goes), as
// a picture (and drawn) and as a tune. Nothing may block, read without end or leak.
#include <SDL.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "headless_kit.h"
#include "kit/backend.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch;

// Makes the thing of kind `kind` at `path`; a socket's descriptor is returned to be closed.
int Make(std::uint8_t kind, const fs::path& path, const std::uint8_t* data, std::size_t size) {
  switch (kind % 10) {
    case 0:
      fs::create_directory(path);
      return -1;
    case 1:
      ::mkfifo(path.c_str(), 0600);
      return -1;
    case 2:
      fs::create_symlink("/dev/zero", path);
      return -1;
    case 3:
      fs::create_symlink("/dev/urandom", path);
      return -1;
    case 4:
      fs::create_symlink("/dev/null", path);
      return -1;
    case 5: {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
      ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
      return fd;
    }
    case 6:
      fs::create_symlink(path.filename(), path);  // a link to itself
      return -1;
    case 7:
      fs::create_symlink("no-such-file", path);
      return -1;
    case 8:
      fs::create_symlink(scratch, path);
      return -1;
    default:
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
      return -1;
  }
}

void UseAsStage(const char* name) {
  const int file = OpenReadFile(name, 0);
  if (file == 0) return;
  // A stage is 9000 characters; the reader stops at the end of the file or soon after the course.
  for (int read = 0; read < 20000 && ReadFileChar(file) != -1; ++read) {
  }
  CloseReadFile(file);
}

void UseAsPicture(const char* name) {
  const int picture = LoadImage(name, 0);
  if (picture == -1) return;
  DrawImage(0, 0, picture, 1);
  DrawImageRotated(320, 240, 0.03, 0.5, picture, 1, 0);
  ReleaseHandle(picture);
}

void UseAsTune(const char* name) {
  PlayMusicFile(name, 1);
  StopMusicFile();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratch = fuzz::UseScratchData("cage-fuzz-files");
  fuzz::StartHeadlessKit(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::uint8_t kind = data[0];
  const std::uint8_t use = data[1];
  // A new name every time: the kit rightly remembers a picture already loaded or refused.
  static unsigned serial = 0;
  const std::string name = "f" + std::to_string(serial++);
  const fs::path path = scratch / name;
  const int socket = Make(kind, path, data + 2, size - 2);
  switch (use % 3) {
    case 0:
      UseAsStage(name.c_str());
      break;
    case 1:
      UseAsPicture(name.c_str());
      break;
    default:
      UseAsTune(name.c_str());
      break;
  }
  if (socket >= 0) ::close(socket);
  std::error_code error;
  fs::remove(path, error);
  return 0;
}
