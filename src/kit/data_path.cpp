#include "kit/data_path.h"

#include <optional>
#include <system_error>

#include "kit/cp932.h"

namespace kit {
namespace fs = std::filesystem;
namespace {

std::optional<fs::path>& ExplicitDir() {
  static std::optional<fs::path> dir;
  return dir;
}

fs::path FindDataDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = exe.parent_path() / "data";
    if (fs::is_directory(beside, ec)) return beside;
    fs::path installed = exe.parent_path().parent_path() / "share" / "cagerunner";
    if (fs::is_directory(installed, ec)) return installed;
  }
  return fs::current_path(ec);
}

}  // namespace

fs::path DataDirectory() {
  if (!ExplicitDir()) ExplicitDir() = FindDataDirectory();
  return *ExplicitDir();
}

void SetDataDirectory(fs::path dir) { ExplicitDir() = std::move(dir); }

fs::path ResolveGamePath(std::string_view cp932Path) {
  fs::path path(Cp932ToUtf8(cp932Path));
  if (path.is_absolute()) return path;
  return DataDirectory() / path;
}

}  // namespace kit
