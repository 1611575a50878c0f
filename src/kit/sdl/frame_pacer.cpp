#include "kit/sdl/frame_pacer.h"

namespace kit::sdl {

FramePacer::FramePacer(Ticks ticksPerSecond, int framesPerSecond)
    : ticksPerSecond_(ticksPerSecond), framesPerSecond_(framesPerSecond) {}

// Slot n starts n/fps seconds after the origin, rounded up, so the cap holds exactly and the
// rounding never accumulates.
FramePacer::Ticks FramePacer::SlotTime(std::uint64_t frame) const {
  const std::uint64_t fps = static_cast<std::uint64_t>(framesPerSecond_);
  return origin_ + (frame * ticksPerSecond_ + fps - 1) / fps;
}

FramePacer::Ticks FramePacer::WaitBefore(Ticks now) const {
  if (!started_) return 0;
  const Ticks slot = SlotTime(shown_);
  return now < slot ? slot - now : 0;
}

void FramePacer::FrameShown(Ticks now) {
  // A frame more than a whole slot late (a stall, a paused window, a slow display) starts a new
  // grid: the frames that were missed are not made up by running fast.
  if (!started_ || now >= SlotTime(shown_ + 1)) {
    started_ = true;
    origin_ = now;
    shown_ = 1;
    return;
  }
  ++shown_;
}

}  // namespace kit::sdl
