#include "stage_link/stage_link.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

constexpr char kVersion = '2';
// Codes written before the check was added.
constexpr char kUncheckedVersion = '1';
constexpr std::size_t kCheckBytes = 4;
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

// False for a character outside the alphabet or a length no byte string has (4n+1 characters);
// with `strictEnd` also for unused bits of the last character that are not 0, so that no second
// spelling of a code reads as the first.
bool FromBase64Url(std::string_view text, std::vector<unsigned char>& bytes, bool strictEnd) {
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
  return !strictEnd || (group & ((1u << bits) - 1)) == 0;
}

using Packed = std::array<unsigned char, kPackedBytes>;

Packed Pack(const Cells& cells) {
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

// The standard CRC-32 (zlib's and PNG's, from stb's PNG writer) of the code's version and method
// letters and the bytes of its cells, as sent (raw or deflated): any change to them shows, also
// one that would inflate to the same cells.
std::uint32_t Check(char method, const std::vector<unsigned char>& payload) {
  std::vector<unsigned char> checked{static_cast<unsigned char>(kVersion),
                                     static_cast<unsigned char>(method)};
  checked.insert(checked.end(), payload.begin(), payload.end());
  return stbiw__crc32(checked.data(), static_cast<int>(checked.size()));
}

// The packed cells a payload of `method` holds, or nullopt with `error` set.
std::optional<Packed> PackedCells(char method, const std::vector<unsigned char>& bytes,
                                  std::string& error) {
  Packed packed{};
  if (method == kRaw) {
    if (bytes.size() != kPackedBytes) {
      error = "stage link of the wrong length: " + std::to_string(bytes.size()) +
              " bytes of cells, " + std::to_string(kPackedBytes) + " needed";
      return std::nullopt;
    }
    std::copy(bytes.begin(), bytes.end(), packed.begin());
    return packed;
  }
  // Inflated into a buffer of exactly one stage: more is refused by the decoder, less is counted.
  const int size = bytes.empty()
                       ? -1
                       : stbi_zlib_decode_buffer(reinterpret_cast<char*>(packed.data()),
                                                 static_cast<int>(packed.size()),
                                                 reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<int>(bytes.size()));
  if (size != static_cast<int>(kPackedBytes)) {
    error = "stage link damaged: its compressed cells do not inflate to exactly " +
            std::to_string(kPackedBytes) + " bytes";
    return std::nullopt;
  }
  return packed;
}

// 4096 as "4,096", as a player reads a count.
std::string WithThousands(std::size_t count) {
  const std::string digits = std::to_string(count);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace

std::string Encode(const Cells& cells) {
  Packed packed = Pack(cells);
  int deflatedSize = 0;
  std::unique_ptr<unsigned char, FreeDeleter> deflated(stbi_zlib_compress(
      packed.data(), static_cast<int>(packed.size()), &deflatedSize, kDeflateQuality));
  std::vector<unsigned char> payload;
  char method = kRaw;
  if (deflated && static_cast<std::size_t>(deflatedSize) < packed.size()) {
    payload.assign(deflated.get(), deflated.get() + deflatedSize);
    method = kDeflated;
  } else {
    payload.assign(packed.begin(), packed.end());
  }
  const std::uint32_t check = Check(method, payload);
  for (int shift = 24; shift >= 0; shift -= 8) {
    payload.push_back(static_cast<unsigned char>(check >> shift));
  }
  return std::string{kVersion, method} + ToBase64Url(payload.data(), payload.size());
}

std::optional<Cells> Decode(std::string_view code, std::string& error) {
  if (code.size() > kMaxCodeChars) {
    error = "stage link too long: more than " + WithThousands(kMaxCodeChars) + " characters";
    return std::nullopt;
  }
  if (code.size() < 2 || (code[0] != kVersion && code[0] != kUncheckedVersion) ||
      (code[1] != kRaw && code[1] != kDeflated)) {
    error =
        "stage link of an unknown version (it should start with \"2r\", \"2z\", \"1r\" or "
        "\"1z\")";
    return std::nullopt;
  }
  const bool checked = code[0] == kVersion;
  std::vector<unsigned char> bytes;
  if (!FromBase64Url(code.substr(2), bytes, checked)) {
    error = "stage link damaged: a character outside A-Z a-z 0-9 - _, or a cut-off end";
    return std::nullopt;
  }
  std::uint32_t check = 0;
  if (checked) {
    if (bytes.size() < kCheckBytes) {
      error = "stage link damaged: too short to hold its cells and their check";
      return std::nullopt;
    }
    for (std::size_t i = bytes.size() - kCheckBytes; i < bytes.size(); ++i) {
      check = check << 8 | bytes[i];
    }
    bytes.resize(bytes.size() - kCheckBytes);
  }
  if (checked && Check(code[1], bytes) != check) {
    error = "stage link damaged: its check does not match its cells";
    return std::nullopt;
  }
  const auto packed = PackedCells(code[1], bytes, error);
  if (!packed) return std::nullopt;
  return Unpack(packed->data());
}

std::string StageText(const Cells& cells) {
  std::string text(kCells, '0');
  for (std::size_t i = 0; i < kCells; ++i) {
    if (cells[i]) text[i] = '1';
  }
  return text;
}

}  // namespace stage_link
