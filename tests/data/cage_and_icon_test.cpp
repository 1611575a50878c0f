// SPDX-License-Identifier: MIT
// The cage's roll shows at the size the run draws it (the picture is not the same under a half
// turn), and the icon exists at every size the menu and the window take, transparent around it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

using e2e::LoadPicture;
using e2e::Surface;

// Red, green, blue and alpha of a picture LoadPicture made (32-bit ARGB).
std::array<int, 4> PixelAt(const SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
  const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
  return {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff), int(p >> 24)};
}

// The picture's average colour (alpha-weighted) in each cell of a grid of `cells` x `cells`.
using Grid = std::vector<std::array<double, 4>>;
Grid Average(const SDL_Surface* s, int cells) {
  Grid grid(cells * cells, {0, 0, 0, 0});
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      const auto p = PixelAt(s, x, y);
      auto& cell = grid[(y * cells / s->h) * cells + x * cells / s->w];
      for (int c = 0; c < 3; ++c) cell[c] += p[c] * p[3] / 255.0;
      cell[3] += p[3];
    }
  }
  const double perCell = double(s->w) * s->h / (cells * cells);
  for (auto& cell : grid) {
    for (auto& v : cell) v /= perCell;
  }
  return grid;
}

TEST(Cage, AHalfTurnShowsAtTheSizeTheRunDrawsIt) {
  Surface cage = LoadPicture(fs::path(CAGE_DATA_DIR) / "画像" / "cage.png");
  ASSERT_TRUE(cage);
  // The run draws the cage 36 px across: cells of 3 x 3 of those pixels are what an eye tells
  // apart at that size.
  constexpr int kCells = 12;
  const Grid grid = Average(cage.get(), kCells);
  int differing = 0;
  for (int i = 0; i < kCells * kCells; ++i) {
    const auto& here = grid[i];
    const auto& turned = grid[kCells * kCells - 1 - i];
    double most = 0;
    for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(here[c] - turned[c]));
    if (most > 60) ++differing;
  }
  // A cage the same under a half turn differs nowhere.
  EXPECT_GE(differing, 8) << "cells that change under a half turn";
}

TEST(Icon, EverySizeTransparentAroundTheCage) {
  const fs::path desktop = fs::path(CAGE_DATA_DIR).parent_path() / "desktop" / "icons";
  struct Case {
    fs::path file;
    int size;
  };
  const Case cases[] = {
      {fs::path(CAGE_DATA_DIR) / "icon.png", 64}, {desktop / "cagerunner-48.png", 48},
      {desktop / "cagerunner-64.png", 64},        {desktop / "cagerunner-128.png", 128},
      {desktop / "cagerunner-256.png", 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    Surface icon = LoadPicture(c.file);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->w, c.size);
    EXPECT_EQ(icon->h, c.size);
    EXPECT_EQ(PixelAt(icon.get(), 0, 0)[3], 0);
    EXPECT_EQ(PixelAt(icon.get(), c.size - 1, c.size - 1)[3], 0);
    EXPECT_EQ(PixelAt(icon.get(), c.size / 2, c.size / 2)[3], 255);
  }
  EXPECT_TRUE(fs::is_regular_file(desktop / "cagerunner.svg"));
}

}  // namespace
