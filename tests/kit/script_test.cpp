// The script formats and the scripted input layer: one frame-range grammar for input scripts and
// keys scripts, and scripted keys and closing over any backend.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/script/keys_script.h"
#include "kit/script/scripted_input.h"
#include "kit/scripted/scripted_backend.h"

namespace {

using kit::script::FrameRange;

// Feeds one table of frame ranges to both the bare range reader and the keys-script parser, so the
// two cannot drift apart in what they accept. Further tests cover the keys format's separators,
// errors and storage. The last test drives a scripted input layer through a frame loop, with a
// recording backend underneath showing which calls were passed down. Frames are numbered from 1,
// and both ends of a range are included.
struct RangeCase {
  const char* text;
  bool valid;
  int from = 0;
  int to = 0;
};

// The lines both formats read a frame range from; a keys line adds its keys after it.
const RangeCase kRanges[] = {
    {"3", true, 3, 3},
    {"3-5", true, 3, 5},
    {"3 - 5", true, 3, 5},
    {"3 -5", true, 3, 5},
    {"3\t-\t5", true, 3, 5},
    {"5-5", true, 5, 5},
    {"999999999", true, 999999999, 999999999},
    {"0", false},
    {"-5", false},
    {"5-3", false},
    {"3-", false},
    {"3 - x", false},
    {"1000000000", false},
    {"99999999999", false},
    {"+3", false},
    {"x", false},
};

TEST(FrameRanges, MeanTheSameInKeysScriptsAsAlone) {
  for (const RangeCase& c : kRanges) {
    std::string_view text = c.text;
    FrameRange range;
    // The reader takes the range off the front of the view, so whatever is left means the text was
    // not a range alone. The emptiness test has to come second, after the view has been shortened.
    const bool alone = kit::script::TakeFrameRange(text, range) && text.empty();
    EXPECT_EQ(alone, c.valid) << c.text;
    if (alone) {
      EXPECT_EQ(range.from, c.from) << c.text;
      EXPECT_EQ(range.to, c.to) << c.text;
    }
    std::string error;
    // The same text with a key after it must get the same verdict from the script parser, both for
    // good ranges and for bad ones.
    auto keys = kit::script::ParseKeysScript(std::string(c.text) + " enter\n", error);
    EXPECT_EQ(keys.has_value(), c.valid) << c.text << ": " << error;
    if (keys) {
      ASSERT_EQ(keys->holds.size(), 1u) << c.text;
      EXPECT_EQ(keys->holds[0].frames.from, c.from) << c.text;
      EXPECT_EQ(keys->holds[0].frames.to, c.to) << c.text;
    } else {
      // Finding the phrase at position 0 means the message starts with it; the rest, which quotes
      // the bad line, is left open.
      EXPECT_EQ(error.rfind("line 1: expected", 0), 0u) << error;
    }
  }
}

TEST(KeysScript, ReadsKeysCommentsByteOrderMarkAndLineEnds) {
  std::string error;
  // One text mixes a leading byte order mark, CRLF and LF ends, an empty line, comments on their
  // own and after keys, a key given as a number, spaces around the dash and a tab before the key.
  auto keys = kit::script::ParseKeysScript(
      "\xEF\xBB\xBF# title\r\n2 enter\r\n\n5-7 up,200 # comment\n  9 - 9\tspace\n", error);
  ASSERT_TRUE(keys) << error;
  EXPECT_TRUE(keys->Down(2, kKeyEnter));
  EXPECT_FALSE(keys->Down(3, kKeyEnter));
  EXPECT_TRUE(keys->Down(5, kKeyUp));
  EXPECT_TRUE(keys->Down(7, kKeyUp));
  EXPECT_FALSE(keys->Down(8, kKeyUp));
  EXPECT_TRUE(keys->Down(9, kKeySpace));
  EXPECT_EQ(keys->LastFrame(), 9);

  // In turn: no key, keys parted by a space, a trailing comma, a code past 255, a negative code,
  // an unknown name, no gap after the frame, and a good line followed by a bad one. The last shows
  // that one bad line fails the whole script.
  for (const char* bad : {"2\n", "2 enter enter\n", "2 enter,\n", "2 256\n", "2 -1\n", "2 return\n",
                          "2enter\n", "2 enter\n3 - 5 sp ace\n"}) {
    EXPECT_FALSE(kit::script::ParseKeysScript(bad, error)) << bad;
  }
  kit::script::ParseKeysScript("2 enter\n\n# x\n4 enter,oops\n", error);
  EXPECT_EQ(error, "line 4: expected \"A[-B] KEY[,KEY...]\", got \"4 enter,oops\"");
}

TEST(KeysScript, HugeRangesCostNoMoreThanSmallOnes) {
  // Sixty ranges a million frames long each: kept as sixty holds.
  std::string text;
  // The ranges overlap, each starting 1000 frames after the one before, and must still be kept
  // apart as 60 holds and not merged.
  for (int i = 0; i < 60; ++i) {
    const int from = 1 + i * 1000;
    text += std::to_string(from) + "-" + std::to_string(from + 1000000) + " space\n";
  }
  std::string error;
  auto keys = kit::script::ParseKeysScript(text, error);
  ASSERT_TRUE(keys) << error;
  EXPECT_EQ(keys->holds.size(), 60u);
  // The last range runs from 59001 to 1059001.
  EXPECT_TRUE(keys->Down(1059001, kKeySpace));
  EXPECT_FALSE(keys->Down(1059002, kKeySpace));
}

// Scripted input over the recording backend: keys by frame, the window closed on cue, hooks.
TEST(ScriptedInput, ScriptsKeysAndClosingOverAnyBackend) {
  auto recorder = std::make_unique<kit::ScriptedBackend>();
  // The reference is taken before ownership moves into the input layer. It stays good as long as
  // that layer lives, because moving the pointer does not move the backend.
  kit::ScriptedBackend& calls = *recorder;
  kit::ScriptedInput input(std::move(recorder));
  input.HoldKey(kKeyEnter, 2, 3);
  // This source works alongside the held key: in frame 3 enter comes from the hold over 2-3 and
  // space from here, so both are down.
  input.SetKeySource([](int frame, int code) { return frame == 3 && code == kKeySpace; });
  input.CloseAfterFrame(3);
  std::vector<std::string> hooks;
  input.BeforePresent([&](int frame) { hooks.push_back("before " + std::to_string(frame)); });
  input.AfterPresent([&](int frame) { hooks.push_back("after " + std::to_string(frame)); });
  input.OnReadKeyboard([&](int frame) { hooks.push_back("keys " + std::to_string(frame)); });

  std::vector<std::string> keysSeen;
  char keys[256];
  // Three presents succeed and the fourth is refused, which ends the loop. The keyboard is read
  // before each present, so there are four readings, the last with no keys down.
  while (true) {
    input.ReadKeyboard(keys);
    keysSeen.push_back(std::string(keys[kKeyEnter] ? "enter" : "-") +
                       (input.IsKeyDown(kKeySpace) ? "+space" : ""));
    if (input.PresentFrame() != 0) break;
  }
  EXPECT_EQ(keysSeen, (std::vector<std::string>{"-", "enter", "enter+space", "-"}));
  EXPECT_EQ(input.FramesPresented(), 3);
  EXPECT_TRUE(input.Closed());
  EXPECT_EQ(input.PumpMessages(), -1);
  // The fourth present runs neither hook, so the list ends with the keyboard reading of frame 4.
  EXPECT_EQ(hooks,
            (std::vector<std::string>{"keys 1", "before 1", "after 1", "keys 2", "before 2",
                                      "after 2", "keys 3", "before 3", "after 3", "keys 4"}));
  // The backend underneath saw every call but the presents refused after the close.
  EXPECT_EQ(calls.FramesPresented(), 3);
  EXPECT_EQ(calls.CallStrings({"ReadKeyboard"}).size(), 4u);

  // Reopening lifts the close for good: frame 4 is presented although the cue was set at frame 3,
  // and the count goes on from 3.
  input.Reopen();
  EXPECT_EQ(input.PresentFrame(), 0);
  EXPECT_EQ(input.FramesPresented(), 4);
}

}  // namespace
