// `cagerunner-sim link` and `unlink`: round trips of every kind of stage, codes within 2,000
// characters, codes written before the check still read, and damaged codes refused with one line
// and status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>

#include "harness.h"

namespace e2e {
namespace {

// `code` with the character at `at` changed to `c`.
[[gnu::noinline]] std::string Altered(std::string code, size_t at, char c) {
  code.at(at) = c;
  return code;
}

std::string LinkCode(const fs::path& stageFile) {
  const ProcessResult result = RunCommand({CAGE_SIM, "link", stageFile.string()});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.lines.size(), 1u);
  return result.lines.empty() ? "" : result.lines[0];
}

std::string Unlinked(const std::string& code) {
  const ProcessResult result = RunCommand({CAGE_SIM, "unlink", code});
  EXPECT_EQ(result.status, 0) << result.errors;
  return result.lines.empty() ? "" : result.lines[0];
}

// The stage file as the game reads it: the first 9000 bytes, each a block only when it is "1".
std::string AsTheGameReads(const std::string& bytes) {
  std::string cells(9000, '0');
  for (size_t i = 0; i < cells.size() && i < bytes.size(); ++i) {
    if (bytes[i] == '1') cells[i] = '1';
  }
  return cells;
}

// Stage 1 as a code of version 1, written before codes carried a check.
const std::string kStage1Unchecked =
    "1zeNq9UsENgCAQa_TDw-gKjODTh8PdaI7iCI5gHxoIApaYeEmjJZfCtWdAB8ARnrAWCrUZihTkezeg52cg5kBHYiF2Un"
    "vQpPmm0rwZ5fd5BXMMjmeeZ-YDrSonI1yVuKGHgg8pJD5Hr5IWKS4phUKC-bjvkpZB3vaKOQelKDfxd71o-c2yV2gNpan"
    "5N3oC_IQ6YA";

std::string ShippedStage(int stage) {
  std::ifstream in(StageFile(stage), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(StageLink, RoundTripsEveryKindOfStageWithinTwoThousandCharacters) {
  std::mt19937 random(21);
  auto randomCells = [&](double blockShare) {
    std::bernoulli_distribution block(blockShare);
    std::string cells(9000, '0');
    for (char& c : cells) c = block(random) ? '1' : '0';
    return cells;
  };
  std::string randomBytes(12000, '\0');
  for (char& c : randomBytes) c = static_cast<char>(random());
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"all open", std::string(9000, '0')},
      {"all blocks", std::string(9000, '1')},
      {"random, half blocks", randomCells(0.5)},
      {"random, few blocks", randomCells(0.05)},
      {"random, most blocks", randomCells(0.9)},
      {"random bytes, longer than a stage", randomBytes},
      {"short file", "111"},
  };
  for (const Case& c : cases) {
    const std::string code = LinkCode(e2e::WriteScratchFile("stage-link", "stage.txt", c.bytes));
    EXPECT_LE(code.size(), 2000u) << c.name;
    EXPECT_EQ(code.substr(0, 1), "2") << c.name;
    EXPECT_EQ(Unlinked(code), AsTheGameReads(c.bytes)) << c.name;
  }
  for (int stage = 1; stage <= 4; ++stage) {
    EXPECT_EQ(Unlinked(LinkCode(StageFile(stage))), ShippedStage(stage)) << "stage " << stage;
  }
}

TEST(StageLink, CodesWrittenBeforeTheCheckStillRead) {
  struct Case {
    const char* name;
    std::string code;
    std::string cells;
  };
  const Case cases[] = {
      {"raw, all open", "1r" + std::string(1500, 'A'), std::string(9000, '0')},
      {"deflated, all blocks", "1zeNr7_38UjIJRMApoCAAJtWDY", std::string(9000, '1')},
      {"deflated, stage 1", kStage1Unchecked, ShippedStage(1)},
  };
  for (const Case& c : cases) EXPECT_EQ(Unlinked(c.code), c.cells) << c.name;
}

// The fault a check is for: one character changed anywhere in a code, raw or deflated, must not
// play another stage (or the same one from a code that is not the one written).
TEST(StageLink, AnyOneCharacterChangedIsRefused) {
  std::mt19937 random(28);
  std::bernoulli_distribution block(0.5);
  std::string noise(9000, '0');
  for (char& c : noise) c = block(random) ? '1' : '0';
  const std::string codes[] = {LinkCode(StageFile(3)),
                               LinkCode(e2e::WriteScratchFile("stage-link", "noise.txt", noise))};
  ASSERT_EQ(codes[0].substr(0, 2), "2z");
  ASSERT_EQ(codes[1].substr(0, 2), "2r");
  for (const std::string& code : codes) {
    // Every 23rd character and the last three (the check and the unused bits of the end).
    for (size_t at = 2; at < code.size(); at += (at + 3 < code.size() ? 23 : 1)) {
      const std::string damaged = Altered(code, at, code[at] == 'Q' ? 'R' : 'Q');
      const ProcessResult result = RunCommand({CAGE_SIM, "unlink", damaged});
      EXPECT_EQ(result.status, 2) << code.substr(0, 2) << " at " << at;
      EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << at;
      // Raw cells always have the right length, so only the check can tell.
      if (code[1] == 'r' && at + 3 < code.size()) {
        EXPECT_NE(result.errors.find("check"), std::string::npos) << at << ": " << result.errors;
      }
    }
  }
}

TEST(StageLink, DamagedCodesAreRefusedWithOneLineAndStatusTwo) {
  const std::string good = LinkCode(StageFile(2));
  const std::string raw = "1r" + std::string(1500, 'A');
  struct Case {
    const char* name;
    std::string code;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", "version"},
      {"wrong version", Altered(good, 0, '3'), "version"},
      {"unknown method", Altered(good, 1, 'x'), "version"},
      {"a character outside base64url", Altered(good, 40, '+'), "character"},
      {"a space", Altered(good, 40, ' '), "character"},
      {"raw cells too short", raw.substr(0, raw.size() - 4), "length"},
      {"raw cells too long", raw + std::string(4, 'A'), "length"},
      {"deflated cells cut short", good.substr(0, good.size() - 20), "damaged"},
      {"unchecked deflated cells altered", Altered(Altered(kStage1Unchecked, 30, 'A'), 31, 'A'),
       "inflate"},
      // zlib streams of 1126 and 1124 zero bytes.
      {"deflated to one byte more than a stage", "1zeNpjYBgFo2AUjAJaAgAEZgAB", "inflate"},
      {"deflated to one byte less than a stage", "1zeNpjYBgFo2AUjALaAQAEZAAB", "inflate"},
      {"no cells at all", "1z", "inflate"},
      {"checked deflated cells changed", Altered(good, 100, good[100] == 'Q' ? 'R' : 'Q'),
       "damaged"},
      {"checked code without its check", good.substr(0, good.size() - 6), "damaged"},
      {"checked code too short for a check", "2zAAA", "check"},
      {"over 4096 characters", "1r" + std::string(4095, 'A'),
       "too long: more than 4,096 characters"},
      {"far longer", std::string(100000, 'A'), "more than 4,096 characters"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = RunCommand({CAGE_SIM, "unlink", c.code});
    EXPECT_EQ(result.status, 2) << c.name;
    EXPECT_TRUE(result.lines.empty()) << c.name;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << c.name;
    EXPECT_NE(result.errors.find(c.says), std::string::npos) << c.name << ": " << result.errors;
  }
}

TEST(StageLink, RefusesWhatIsNoStageFile) {
  for (const std::string& path : {std::string("/nonexistent/stage.txt"), std::string("/tmp")}) {
    const ProcessResult result = RunCommand({CAGE_SIM, "link", path});
    EXPECT_EQ(result.status, 2) << path;
    EXPECT_TRUE(result.lines.empty()) << path;
  }
}

}  // namespace
}  // namespace e2e
