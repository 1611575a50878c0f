// `cagerunner-sim play --data DIR` plays the same game whether DIR is named relative to the
// working folder or absolutely: the kit's font aliases come with the folder either way.
#include <gtest/gtest.h>

#include <cstring>

#include "harness.h"

namespace e2e {
namespace {

TEST(DataFolder, ARelativeFolderDrawsAsTheAbsoluteOne) {
  const fs::path shots = ScratchDir("data-folder");
  const fs::path relative = fs::relative(fs::absolute(DataDir()), fs::current_path());
  ASSERT_TRUE(relative.is_relative()) << relative;
  // The stage select: its items are drawn in faces the aliases name.
  const std::string keys = "2 enter\n";
  for (const auto& [data, shot] : {std::pair{relative, shots / "relative.png"},
                                   std::pair{fs::absolute(DataDir()), shots / "absolute.png"}}) {
    const ProcessResult played =
        Play(keys, {"--data", data.string(), "--shot", "5=" + shot.string()});
    ASSERT_EQ(played.status, 0) << data << "\n" << played.errors;
  }
  Surface a = LoadPicture(shots / "relative.png");
  Surface b = LoadPicture(shots / "absolute.png");
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->h, b->h);
  int differing = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* rowA = static_cast<const char*>(a->pixels) + y * a->pitch;
    const auto* rowB = static_cast<const char*>(b->pixels) + y * b->pitch;
    differing += std::memcmp(rowA, rowB, static_cast<size_t>(a->w) * 4) != 0;
  }
  EXPECT_EQ(differing, 0) << "rows that differ";
}

}  // namespace
}  // namespace e2e
