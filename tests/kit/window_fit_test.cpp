// Where the game's 640 x 480 picture goes in windows and pages of every shape: the one rule the
// SDL backend and the browser page both use.
#include "kit/window_fit.h"

#include <gtest/gtest.h>

#include <array>

namespace kit {
namespace {

TEST(FitGamePicture, LargestFourByThreeRectangleCentredSharpOnlyAtWholeMultiples) {
  struct Case {
    int windowW, windowH;
    int x, y, w, h;
    bool sharp;
  };
  const Case cases[] = {
      {640, 480, 0, 0, 640, 480, true},         // the game's own size
      {1280, 960, 0, 0, 1280, 960, true},       // twice
      {2000, 960, 360, 0, 1280, 960, true},     // twice, bars at the sides
      {1280, 1200, 0, 120, 1280, 960, true},    // twice, bars above and below
      {1920, 1080, 240, 0, 1440, 1080, false},  // a full-HD screen: filled top to bottom
      {1920, 950, 327, 0, 1266, 950, false},    // a maximised browser on it
      {1366, 768, 171, 0, 1024, 768, false},    // a laptop in full screen
      {800, 600, 0, 0, 800, 600, false},        // 4:3 at 1.25
      {375, 667, 0, 193, 375, 281, false},      // a phone upright
      {667, 375, 83, 0, 500, 375, false},       // the phone on its side
      {320, 240, 0, 0, 320, 240, false},        // smaller than the game
      {320, 480, 0, 120, 320, 240, false},
      {640, 200, 187, 0, 266, 200, false},
      {1, 1, 0, 0, 1, 0, false},    // too small to show anything
      {0, 480, 0, 0, 0, 0, false},  // no window at all
      {640, -1, 0, 0, 0, 0, false},
      {2147483647, 2147483647, 0, 268435456, 2147483647, 1610612735, false},  // no overflow
  };
  for (const Case& c : cases) {
    const GamePlacement p = FitGamePicture(c.windowW, c.windowH);
    EXPECT_EQ((std::array{p.x, p.y, p.width, p.height}), (std::array{c.x, c.y, c.w, c.h}))
        << c.windowW << " x " << c.windowH;
    EXPECT_EQ(p.sharp, c.sharp) << c.windowW << " x " << c.windowH;
  }
}

}  // namespace
}  // namespace kit
