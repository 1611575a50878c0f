// The SDL kit's music through SDL's disk audio driver: what the mixer plays lands in a file.
#include "kit/sdl/music.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

namespace fs = std::filesystem;
using kit::sdl::MusicPlayer;

// A format-0 MIDI file at tempo 120 and 96 ticks per quarter: 48 ticks are a quarter second.
class Tune {
 public:
  Tune() { Event({'\xFF', 0x51, 3, 0x07, '\xA1', 0x20}); }  // 500000 µs per quarter
  // A piano note on channel 0, held for `ticks`.
  Tune& Note(int key, int ticks) {
    Event({'\x90', char(key), 100});
    Rest(ticks);
    return Event({'\x80', char(key), 0});
  }
  Tune& Rest(int ticks) {
    wait_ += ticks;
    return *this;
  }
  // All sound off: the synthesiser's voices end at once instead of fading out.
  Tune& Hush() { return Event({'\xB0', 120, 0}); }
  std::string File() const {
    std::string track = events_;
    track += Delta(wait_) + std::string{'\xFF', 0x2F, 0};
    return "MThd" + Be32(6) + std::string{0, 0, 0, 1, 0, 96} + "MTrk" + Be32(track.size()) + track;
  }

 private:
  Tune& Event(std::string bytes) {
    events_ += Delta(wait_) + bytes;
    wait_ = 0;
    return *this;
  }
  static std::string Delta(int ticks) {  // variable-length quantity, most significant first
    std::string bytes(1, char(ticks & 0x7F));
    while ((ticks >>= 7) > 0) bytes.insert(bytes.begin(), char(0x80 | (ticks & 0x7F)));
    return bytes;
  }
  static std::string Be32(std::size_t n) {
    return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
  }
  std::string events_;
  int wait_ = 0;
};

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::ScratchDir("music");
    output_ = dir_ / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& bytes) {
    fs::path file = dir_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  // The 16-bit stereo samples the disk driver wrote; read after the device is closed.
  std::vector<std::int16_t> Samples() {
    std::ifstream in(output_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  // Seconds from the last audible sample to the end of the recording.
  static double SilentTail(const std::vector<std::int16_t>& samples) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      if (std::abs(int(samples[i])) > kAudible) last = i;
    }
    return double(samples.size() - last) / kSamplesPerSecond;
  }
  static bool Audible(const std::vector<std::int16_t>& samples) {
    return std::any_of(samples.begin(), samples.end(),
                       [](std::int16_t s) { return std::abs(int(s)) > kAudible; });
  }

  static constexpr int kAudible = 300;
  static constexpr double kSamplesPerSecond = 44100 * 2;  // 16-bit stereo

  fs::path dir_;
  fs::path output_;
};

constexpr auto kNoPump = [] { return true; };
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Two seconds of rising notes.
Tune LongTune() {
  Tune tune;
  for (int key = 60; key < 68; ++key) tune.Note(key, 48);
  return tune;
}

// A quarter of a second that ends without a fading tail, so it can end or repeat at once.
Tune ShortTune() { return std::move(Tune().Note(72, 24).Hush().Rest(24)); }

TEST_F(MusicTest, MidiPlaysInTheBackground) {
  const fs::path tune = Write("tune.mid", LongTune().File());
  MusicPlayer player(true);
  const auto start = Clock::now();
  ASSERT_EQ(player.Play(tune, 1, kNoPump), 0);
  EXPECT_LT(Clock::now() - start, milliseconds(1500));  // the tune lasts two seconds
  SDL_Delay(400);
  // A loaded machine's audio thread may lag: it has until well before the tune's end to have
  // written a tenth of a second.
  const auto deadline = Clock::now() + milliseconds(1000);
  while (Samples().size() <= kSamplesPerSecond / 10 && Clock::now() < deadline) SDL_Delay(20);
  player.Shutdown();
  const auto samples = Samples();
  EXPECT_GT(samples.size(), kSamplesPerSecond / 10);
  EXPECT_TRUE(Audible(samples));
  EXPECT_LT(SilentTail(samples), 0.1) << "the tune was still playing";
}

TEST_F(MusicTest, MissingFileFailsAndStaysSilent) {
  MusicPlayer player(true);
  EXPECT_EQ(player.Play(dir_ / "nothing.mid", 1, kNoPump), -1);
  EXPECT_EQ(player.Play(dir_ / "nothing.mid", 3, kNoPump), -1);
  SDL_Delay(100);
  player.Shutdown();
  EXPECT_FALSE(Audible(Samples()));
}

TEST_F(MusicTest, FileThatIsNoMusicFails) {
  const fs::path junk = Write("junk.mid", "this is not a tune at all");
  MusicPlayer player(true);
  EXPECT_EQ(player.Play(junk, 1, kNoPump), -1);
}

TEST_F(MusicTest, StopSilencesTheMusic) {
  const fs::path tune = Write("tune.mid", LongTune().File());
  MusicPlayer player(true);
  ASSERT_EQ(player.Play(tune, 3, kNoPump), 0);
  SDL_Delay(400);
  EXPECT_EQ(player.Stop(), 0);
  EXPECT_EQ(player.Stop(), 0);  // nothing playing: nothing happens
  SDL_Delay(400);
  player.Shutdown();
  const auto samples = Samples();
  EXPECT_TRUE(Audible(samples));
  EXPECT_GT(SilentTail(samples), 0.25);
}

TEST_F(MusicTest, NewMusicStopsTheOldEvenWhenItCannotPlay) {
  const fs::path tune = Write("tune.mid", LongTune().File());
  MusicPlayer player(true);
  ASSERT_EQ(player.Play(tune, 1, kNoPump), 0);
  SDL_Delay(400);
  EXPECT_EQ(player.Play(dir_ / "nothing.mid", 1, kNoPump), -1);
  SDL_Delay(400);
  player.Shutdown();
  const auto samples = Samples();
  EXPECT_TRUE(Audible(samples));
  EXPECT_GT(SilentTail(samples), 0.25);
}

TEST_F(MusicTest, PlayTypeOnePlaysOnceAndThreeRepeats) {
  const fs::path tune = Write("tune.mid", ShortTune().File());
  for (int playType : {1, 3}) {
    SCOPED_TRACE(playType);
    MusicPlayer player(true);
    ASSERT_EQ(player.Play(tune, playType, kNoPump), 0);
    SDL_Delay(900);
    player.Shutdown();
    const auto samples = Samples();
    EXPECT_TRUE(Audible(samples));
    if (playType == 1) {
      EXPECT_GT(SilentTail(samples), 0.4);
    } else {
      EXPECT_LT(SilentTail(samples), 0.4);
    }
  }
}

TEST_F(MusicTest, ChangingTunesDoesNotReadTheSoundFontAgain) {
  const fs::path first = Write("first.mid", LongTune().File());
  const fs::path second = Write("second.mid", ShortTune().File());
  MusicPlayer player(true);
  ASSERT_EQ(player.Play(first, 1, kNoPump), 0);  // the SoundFont is read once, here
  SDL_Delay(300);
  // Every stage start and retry changes the tune. Reading even a small SoundFont again takes
  // tens of milliseconds each time; a change must cost next to nothing.
  const auto start = Clock::now();
  for (int change = 0; change < 10; ++change) {
    ASSERT_EQ(player.Play(change % 2 ? first : second, 1, kNoPump), 0);
  }
  EXPECT_LT(Clock::now() - start, milliseconds(50));
  SDL_Delay(300);
  player.Shutdown();
  const auto samples = Samples();
  EXPECT_TRUE(Audible(samples));
  EXPECT_LT(SilentTail(samples), 0.1) << "the last tune was still playing";
}

TEST_F(MusicTest, PlayTypeZeroWaitsForTheEndAndKeepsPumping) {
  const fs::path tune = Write("tune.mid", ShortTune().File());
  MusicPlayer player(true);
  int pumped = 0;
  const auto start = Clock::now();
  ASSERT_EQ(player.Play(tune, 0, [&] { return ++pumped > 0; }), 0);
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, milliseconds(230));
  // FluidSynth lets a finished tune ring on for about two seconds of quiet before it ends; the
  // bound leaves room for a loaded machine and still tells an end from a wait that never ends.
  EXPECT_LT(waited, milliseconds(20000));
  EXPECT_GT(pumped, 5);
}

TEST_F(MusicTest, PlayTypeZeroStopsWaitingWhenTheWindowCloses) {
  const fs::path tune = Write("tune.mid", LongTune().File());
  MusicPlayer player(true);
  // Counted in pumps, not in time: a loaded machine slows the synthesiser's start, not the wait.
  int pumped = 0;
  EXPECT_EQ(player.Play(tune, 0, [&] { return ++pumped < 0; }), 0);
  EXPECT_EQ(pumped, 1);
}

TEST_F(MusicTest, WithoutAnAudioDeviceTheGameGoesOnInSilence) {
  setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
  const fs::path tune = Write("tune.mid", LongTune().File());
  MusicPlayer player(true);
  const auto start = Clock::now();
  EXPECT_EQ(player.Play(tune, 0, kNoPump), -1);
  EXPECT_EQ(player.Play(tune, 1, kNoPump), -1);
  EXPECT_EQ(player.Stop(), 0);
  EXPECT_LT(Clock::now() - start, milliseconds(500));
}

TEST_F(MusicTest, DisabledPlayerNeverOpensTheDevice) {
  const fs::path tune = Write("tune.mid", ShortTune().File());
  MusicPlayer player(false);
  EXPECT_EQ(player.Play(tune, 1, kNoPump), -1);
  player.Shutdown();
  EXPECT_FALSE(fs::exists(output_));
}

}  // namespace
