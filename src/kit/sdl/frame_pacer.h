// The frame cap: at most a fixed number of frames a second, on a grid that does not drift, and no
// burst of frames to catch up after a stall. The clock is passed in, so the rule is testable.
#pragma once

#include <cstdint>

namespace kit::sdl {

class FramePacer {
 public:
  using Ticks = std::uint64_t;

  FramePacer(Ticks ticksPerSecond, int framesPerSecond);

  // How many ticks to wait at `now` before the next frame may be shown.
  Ticks WaitBefore(Ticks now) const;
  // Records that a frame was shown at `now`.
  void FrameShown(Ticks now);

 private:
  Ticks SlotTime(std::uint64_t frame) const;

  Ticks ticksPerSecond_;
  int framesPerSecond_;
  bool started_ = false;
  Ticks origin_ = 0;         // when the grid's frame 0 was shown
  std::uint64_t shown_ = 0;  // frames shown on the current grid
};

}  // namespace kit::sdl
