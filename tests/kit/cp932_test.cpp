// CP932 bytes from the game to UTF-8: the characters it uses, the ones only CP932 has, and bytes
// that are no character at all.
#include "kit/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

struct Case {
  const char* name;
  std::string cp932;
  std::string utf8;
};

const Case kCases[] = {
    {"Ascii", "PUSH ENTER", "PUSH ENTER"},
    {"Empty", "", ""},
    {"HalfWidthKana", "\xB1\xB2", "ｱｲ"},
    {"Katakana", "\x83\x58\x83\x65\x81\x5B\x83\x57\x31", "ステージ1"},
    {"Kanji", "\x89\xB9\x8A\x79", "音楽"},
    {"FullWidthFaceName", "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", "ＭＳ ゴシック"},
    // NEC special characters: Shift-JIS proper has no circled digits.
    {"CircledOne", "\x87\x40", "①"},
    // CP932 maps the wave dash to the full-width tilde, where Shift-JIS gives U+301C.
    {"WaveDash", "\x81\x60", "\xEF\xBD\x9E"},
    {"LoneLeadByteAtEnd", "AB\x83", "AB\xEF\xBF\xBD"},
    {"LeadByteBeforeInvalidTrail", "\x83\x20Z", "\xEF\xBF\xBD Z"},
    {"Byte80", "a\x80z", "a\xEF\xBF\xBDz"},
    {"ByteA0", "a\xA0z", "a\xEF\xBF\xBDz"},
    {"ByteFD", "a\xFDz", "a\xEF\xBF\xBDz"},
    {"InvalidBytesInARow", "\xFD\xFE\xFF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    // Long enough to pass through the converter's output buffer several times, with a bad byte
    // in the middle.
    {"LongText", Repeat("\x83\x58", 200) + "\x80" + Repeat("\x83\x58", 200),
     Repeat("ス", 200) + "\xEF\xBF\xBD" + Repeat("ス", 200)},
};

class Cp932Test : public ::testing::TestWithParam<Case> {};

TEST_P(Cp932Test, ConvertsToUtf8) {
  EXPECT_EQ(kit::Cp932ToUtf8(GetParam().cp932), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Cases, Cp932Test, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
