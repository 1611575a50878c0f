// Stage links: a stage's cells as a short text for the fragment of a URL (`#stage=CODE`).
//
// A code is the version tag "2", a method letter ("r" raw or "z" deflated) and, in base64url
// without padding, the 9000 cells packed as bits (column after column, each column from the
// bottom up, a block a 1 bit, the first cell in the top bit of the first byte), deflated (zlib)
// when that is shorter, followed by the CRC-32 (the one of zlib and PNG) of the two letters and
// those bytes, big endian. A damaged code is refused rather than played as another stage. No stage
// gives more than 1508 characters. Codes of version "1" are the same without the CRC-32; they still
// read.
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace stage_link {

constexpr std::size_t kCells = 9000;
constexpr std::size_t kPackedBytes = kCells / 8;
// Anything longer is refused before it is looked at.
constexpr std::size_t kMaxCodeChars = 4096;
// The longest code Encode writes (raw cells and their check).
constexpr std::size_t kLongestCode = 1508;

// Bit i is cell i of the stage file: a block when set.
using Cells = std::bitset<kCells>;

std::string Encode(const Cells& cells);

// The cells of a code, or nullopt with `error` set to one line saying what is wrong with it.
std::optional<Cells> Decode(std::string_view code, std::string& error);

// 9000 characters "0"/"1", the stage file the cells make.
std::string StageText(const Cells& cells);

}  // namespace stage_link
