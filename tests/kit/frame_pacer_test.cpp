// The frame cap, on a fake clock counting microseconds.
#include "kit/sdl/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit::sdl {
namespace {

constexpr FramePacer::Ticks kSecond = 1'000'000;
constexpr FramePacer::Ticks kSlot = kSecond / 60;  // 16666 us, rounded down

// Runs a game whose frame n takes work[n] ticks to prepare, waiting as the pacer says; returns
// when each frame was shown.
std::vector<FramePacer::Ticks> ShowFrames(const std::vector<FramePacer::Ticks>& work) {
  FramePacer pacer(kSecond, 60);
  FramePacer::Ticks now = 0;
  std::vector<FramePacer::Ticks> shown;
  for (FramePacer::Ticks w : work) {
    now += w;
    now += pacer.WaitBefore(now);
    pacer.FrameShown(now);
    shown.push_back(now);
  }
  return shown;
}

TEST(FramePacer, AFastGameIsHeldToSixtyFramesASecond) {
  // A display that returns at once (a software renderer claiming vsync, or a 144 Hz screen).
  const auto shown = ShowFrames(std::vector<FramePacer::Ticks>(121, 100));
  EXPECT_EQ(shown[0], 100u);
  EXPECT_EQ(shown[60], 100u + kSecond);
  EXPECT_EQ(shown[120], 100u + 2 * kSecond);
  for (size_t i = 1; i < shown.size(); ++i) {
    EXPECT_GE(shown[i] - shown[i - 1], kSlot) << "frame " << i;
    EXPECT_LE(shown[i] - shown[i - 1], kSlot + 1) << "frame " << i;
  }
}

TEST(FramePacer, UnevenFramesKeepTheGridWithoutDrift) {
  std::vector<FramePacer::Ticks> work;
  for (int i = 0; i < 600; ++i) work.push_back((i * 7919) % 16000);
  work[0] = 0;
  const auto shown = ShowFrames(work);
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i], (i * kSecond + 59) / 60) << "frame " << i;
  }
}

TEST(FramePacer, AFrameLateByLessThanASlotIsMadeUpByTheNext) {
  FramePacer pacer(kSecond, 60);
  pacer.FrameShown(0);
  pacer.FrameShown(kSlot + 5000);                                      // 5 ms late
  EXPECT_EQ(pacer.WaitBefore(kSlot + 5000), 33334u - (kSlot + 5000));  // slot 2 starts at 33334
}

TEST(FramePacer, AfterAStallFramesDoNotRushToCatchUp) {
  FramePacer pacer(kSecond, 60);
  pacer.FrameShown(0);
  const FramePacer::Ticks afterStall = 500'000;  // half a second without a frame
  EXPECT_EQ(pacer.WaitBefore(afterStall), 0u);
  pacer.FrameShown(afterStall);
  EXPECT_EQ(pacer.WaitBefore(afterStall), kSlot + 1);
  EXPECT_EQ(pacer.WaitBefore(afterStall + 100), kSlot + 1 - 100);
}

TEST(FramePacer, TheFirstFrameIsShownAtOnce) {
  FramePacer pacer(kSecond, 60);
  EXPECT_EQ(pacer.WaitBefore(123456), 0u);
}

}  // namespace
}  // namespace kit::sdl
