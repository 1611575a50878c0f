/*
 * Checks and reads command-line files, with each failure put into a one-line error. ReadTextFile
 * calls IsRegularFile before opening anything, since opening a FIFO could already block.
 */
#include "sim/text_file.h"

#include <fstream>
#include <system_error>

namespace sim {

bool IsRegularFile(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  // The overload with an error code reports a failed lookup through ec instead of throwing.
  const auto status = std::filesystem::status(path, ec);
  if (ec) {
    error = "cannot open " + path.string() + ": " + ec.message();
    return false;
  }
  if (status.type() == std::filesystem::file_type::regular) return true;
  error = "cannot open " + path.string() + ": " +
          (status.type() == std::filesystem::file_type::directory ? "a directory"
                                                                  : "not a regular file");
  return false;
}

bool ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text,
                  std::string& error) {
  if (!IsRegularFile(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string();
    return false;
  }
  // One byte more than allowed tells a file that is too long.
  text.resize(maxBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets eof and fail, which is normal here, so only bad counts as
  // an error. With maxBytes 10, a 10-byte file passes and a longer one yields 11 bytes and is
  // refused.
  if (in.bad()) {
    error = "cannot read " + path.string();
    return false;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > maxBytes) {
    error = path.string() + ": longer than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  return true;
}

}  // namespace sim
