#include "stage_link/stage_link.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

// stb's zlib coder and decoder, compiled into this file only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace stage_link {
namespace {

constexpr char kVersion = '1';
constexpr char kRaw = 'r';
constexpr char kDeflated = 'z';
// Larger stb levels search longer for matches; the cells are tiny, so the best costs nothing.
constexpr int kDeflateQuality = 9;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Base64url without padding. No header-only library in Debian builds with emcc as well, and the
// alphabet is the whole of it.
std::string ToBase64Url(const unsigned char* bytes, std::size_t size) {
  std::string text;
  text.reserve((size * 4 + 2) / 3);
  for (std::size_t i = 0; i < size; i += 3) {
    const std::size_t count = std::min<std::size_t>(3, size - i);
    unsigned group = bytes[i] << 16;
    if (count > 1) group |= bytes[i + 1] << 8;
    if (count > 2) group |= bytes[i + 2];
    for (std::size_t c = 0; c <= count; ++c) text += kAlphabet[(group >> (18 - 6 * c)) & 63];
  }
  return text;
}

int Base64UrlValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// False for a character outside the alphabet or a length no byte string has (4n+1 characters).
bool FromBase64Url(std::string_view text, std::vector<unsigned char>& bytes) {
  if (text.size() % 4 == 1) return false;
  bytes.clear();
  unsigned group = 0;
  int bits = 0;
  for (char c : text) {
    const int value = Base64UrlValue(c);
    if (value < 0) return false;
    group = (group << 6 | value) & 0xFFFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<unsigned char>(group >> bits));
    }
  }
  return true;
}

std::array<unsigned char, kPackedBytes> Pack(const Cells& cells) {
  std::array<unsigned char, kPackedBytes> packed{};
  for (std::size_t i = 0; i < kCells; ++i) {
    if (cells[i]) packed[i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
  }
  return packed;
}

Cells Unpack(const unsigned char* packed) {
  Cells cells;
  for (std::size_t i = 0; i < kCells; ++i) cells[i] = (packed[i / 8] & (0x80 >> (i % 8))) != 0;
  return cells;
}

struct FreeDeleter {
  void operator()(unsigned char* p) const { std::free(p); }
};

}  // namespace

std::string Encode(const Cells& cells) {
  std::array<unsigned char, kPackedBytes> packed = Pack(cells);
  int deflatedSize = 0;
  std::unique_ptr<unsigned char, FreeDeleter> deflated(stbi_zlib_compress(
      packed.data(), static_cast<int>(packed.size()), &deflatedSize, kDeflateQuality));
  if (deflated && static_cast<std::size_t>(deflatedSize) < packed.size()) {
    return std::string{kVersion, kDeflated} +
           ToBase64Url(deflated.get(), static_cast<std::size_t>(deflatedSize));
  }
  return std::string{kVersion, kRaw} + ToBase64Url(packed.data(), packed.size());
}

std::optional<Cells> Decode(std::string_view code, std::string& error) {
  if (code.size() > kMaxCodeChars) {
    error = "stage link too long: " + std::to_string(code.size()) + " characters, at most " +
            std::to_string(kMaxCodeChars);
    return std::nullopt;
  }
  if (code.size() < 2 || code[0] != kVersion || (code[1] != kRaw && code[1] != kDeflated)) {
    error = "stage link of an unknown version (it should start with \"1r\" or \"1z\")";
    return std::nullopt;
  }
  std::vector<unsigned char> bytes;
  if (!FromBase64Url(code.substr(2), bytes)) {
    error = "stage link damaged: a character outside A-Z a-z 0-9 - _, or a cut-off end";
    return std::nullopt;
  }
  if (code[1] == kRaw) {
    if (bytes.size() != kPackedBytes) {
      error = "stage link of the wrong length: " + std::to_string(bytes.size()) +
              " bytes of cells, " + std::to_string(kPackedBytes) + " needed";
      return std::nullopt;
    }
    return Unpack(bytes.data());
  }
  // Inflated into a buffer of exactly one stage: more is refused by the decoder, less is counted.
  std::array<char, kPackedBytes> packed{};
  const int size = bytes.empty()
                       ? -1
                       : stbi_zlib_decode_buffer(packed.data(), static_cast<int>(packed.size()),
                                                 reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<int>(bytes.size()));
  if (size != static_cast<int>(kPackedBytes)) {
    error = "stage link damaged: its compressed cells do not inflate to exactly " +
            std::to_string(kPackedBytes) + " bytes";
    return std::nullopt;
  }
  return Unpack(reinterpret_cast<const unsigned char*>(packed.data()));
}

std::string StageText(const Cells& cells) {
  std::string text(kCells, '0');
  for (std::size_t i = 0; i < kCells; ++i) {
    if (cells[i]) text[i] = '1';
  }
  return text;
}

}  // namespace stage_link
