// Where the game's 640 x 480 picture goes in windows of various sizes.
#include <gtest/gtest.h>

#include "kit/sdl/screen.h"

namespace kit::sdl {
namespace {

// Checks where the 640 x 480 picture lands in a window. At 1920 x 1080 the width would hold three
// whole multiples but the height two, so 1280 x 960 is centred at (320, 60). At 640 x 200 the
// picture shrinks: 640 * 200 / 480 is cut to 266, and (640 - 266) / 2 leaves 187 on the left.
TEST(FitGameSurface, WholeMultiplesCentredAndSmallWindowsFitted) {
  struct Case {
    int windowW, windowH;
    SDL_Rect expected;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {320, 60, 1280, 960}}, {800, 600, {80, 60, 640, 480}},
      {1366, 768, {363, 144, 640, 480}},  {2000, 960, {360, 0, 1280, 960}},
      {320, 240, {0, 0, 320, 240}},       {320, 480, {0, 120, 320, 240}},
      {640, 200, {187, 0, 266, 200}},
  };
  for (const Case& c : cases) {
    const SDL_Rect r = FitGameSurface(c.windowW, c.windowH);
    EXPECT_TRUE(SDL_RectEquals(&r, &c.expected)) << c.windowW << "x" << c.windowH << " gave " << r.x
                                                 << "," << r.y << " " << r.w << "x" << r.h;
  }
}

}  // namespace
}  // namespace kit::sdl
