// Where the game's 640 x 480 picture goes in a window (a desktop window, full screen, a browser
// page), on every backend: the largest 4:3 rectangle the window holds, centred, so the bars are
// at the sides or at the top and bottom, never both. Copied sharp (nearest pixel) at a whole
// multiple of the game's size, smoothed at any other.
#pragma once

namespace kit {

constexpr int kGameWidth = 640;
constexpr int kGameHeight = 480;

struct GamePlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool sharp = false;
};

// The window's size is in device pixels; an empty window gets an empty placement.
GamePlacement FitGamePicture(int windowWidth, int windowHeight);

}  // namespace kit
