// The title screen and the stage-select menu on the scripted kit: the cursor and its highlight,
// what Enter chooses, held keys, and exactly what the two screens draw.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "kit/cp932.h"
#include "menu_looks.h"
#include "screens/screens.h"

namespace cage_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Calls the menu's update step directly, without the frame loop. Each Press stands for one frame
// in which just the given keys went down, so a requested scene stays in nextScene and is not
// switched to.
class StageSelectTest : public GameTest {
 protected:
  void Press(std::initializer_list<int> codes) {
    PressOnly(codes);
    UpdateStageSelect();
  }
};

TEST_F(StageSelectTest, StartsWithTheFirstStageHighlighted) {
  EXPECT_EQ(stageSelectCursor, 0);
  EXPECT_THAT(StageSelectLooks(), ElementsAreArray(kStageSelectStates[0]));
}

// Movement is handled before Enter, so a frame with both chooses the item moved to. From item 0,
// Down and Enter together go to item 1 and request SceneStage2. Choosing also puts the cursor back
// to 0, which is why every row expects cursor 0.
TEST_F(StageSelectTest, KeysOfOneFrameMoveThenChoose) {
  struct Case {
    const char* name;
    int downsBefore;
    std::initializer_list<int> keys;
    int cursor;  // after the frame
    int lastStage;
    SceneId next;
  };
  // The rows that choose "戻る" expect this value back, which shows that leaving for the title does
  // not touch lastStage.
  const int kEarlier = 3;  // lastStage before the frame, as if stage 3 had been played
  // The cursor wraps at both ends: Down from item 4 gives item 0, and Up from item 0 gives item 4.
  // With Down and Up in the same frame the moves cancel, so from item 1 Enter still chooses stage
  // 2.
  const Case cases[] = {
      {"Enter on ステージ1", 0, {kKeyEnter}, 0, 1, SceneStage1},
      {"Enter on ステージ2", 1, {kKeyEnter}, 0, 2, SceneStage2},
      {"Enter on ステージ3", 2, {kKeyEnter}, 0, 3, SceneStage3},
      {"Enter on ステージ4", 3, {kKeyEnter}, 0, 4, SceneStage4},
      {"Enter on 戻る keeps lastStage", 4, {kKeyEnter}, 0, kEarlier, SceneTitle},
      {"Down+Enter chooses the next item", 0, {kKeyDown, kKeyEnter}, 0, 2, SceneStage2},
      {"Down+Enter on 戻る chooses ステージ1", 4, {kKeyDown, kKeyEnter}, 0, 1, SceneStage1},
      {"Up+Enter on ステージ1 chooses 戻る", 0, {kKeyUp, kKeyEnter}, 0, kEarlier, SceneTitle},
      {"Up+Enter chooses the item before", 3, {kKeyUp, kKeyEnter}, 0, 3, SceneStage3},
      {"Down+Up+Enter chooses the highlighted item",
       1,
       {kKeyDown, kKeyUp, kKeyEnter},
       0,
       2,
       SceneStage2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row begins from fresh globals, because the row before has left a scene request and
    // perhaps a new lastStage.
    ResetGameGlobals();
    lastStage = kEarlier;
    // Each step is a separate press, so downsBefore is also the cursor's position before the
    // tested frame; the largest value, 4, is the last item.
    for (int i = 0; i < c.downsBefore; ++i) Press({kKeyDown});
    Press(c.keys);
    EXPECT_EQ(stageSelectCursor, c.cursor);
    EXPECT_THAT(StageSelectLooks(), ElementsAreArray(kStageSelectStates[c.cursor]));
    EXPECT_EQ(lastStage, c.lastStage);
    EXPECT_EQ(nextScene, c.next);
  }
}

TEST_F(StageSelectTest, OnlyAKeyThatWentDownThisFrameCounts) {
  // A counter of 1 is the frame in which a key goes down. 0 means not held and anything above 1
  // means still held, so none of these values may move the cursor or request a scene, on either
  // menu.
  for (int counter : {0, 2, 3, 100}) {
    SCOPED_TRACE("counter " + std::to_string(counter));
    ResetGameGlobals();
    keyHeldFrames[kKeyDown] = keyHeldFrames[kKeyUp] = keyHeldFrames[kKeyEnter] = counter;
    UpdateStageSelect();
    UpdateTitle();
    EXPECT_EQ(stageSelectCursor, 0);
    EXPECT_EQ(nextScene, SceneNone);
  }
}

// Through the frame loop: a held key acts once, and the Enter that leaves one menu does not act on
// the next one.
class MenuKeysTest : public GameTest {};

TEST_F(MenuKeysTest, HeldKeysActOnceAndDoNotPassFromOneMenuToTheNext) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::pair<int, int>>> held;  // key, frames from-to
    SceneId scene;                                          // at the end
    int cursor;
    int switches;
  };
  // Enter in frame 2 brings up the select in frame 3. In the first row Down then acts in frame 4
  // only, leaving the cursor at 1. In the second, Enter's counter is already 2 when the select
  // first sees it. In the third, Up reaches "戻る" in frame 4, Enter in frame 6 returns to the title
  // in frame 7, and holding it on does not open the select again.
  const Case cases[] = {
      {"Down held on the select",
       {{kKeyEnter, {2, 2}}, {kKeyDown, {4, 14}}},
       SceneStageSelect,
       1,
       1},
      {"Enter held from the title", {{kKeyEnter, {2, 14}}}, SceneStageSelect, 0, 1},
      {"Enter held from 戻る",
       {{kKeyEnter, {2, 2}}, {kKeyUp, {4, 4}}, {kKeyEnter, {6, 14}}},
       SceneTitle,
       0,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // One key may appear in several ranges: the last row holds Enter in frame 2 and again from
    // frame 6.
    for (const auto& [key, frames] : c.held) Input().HoldKey(key, frames.first, frames.second);
    int switches = 0;
    SceneId last = SceneTitle;
    // The holds end in frame 14 and the game runs to frame 16, so the release is covered as well.
    PlayGame(16, [&](int) {
      switches += currentScene != last;
      last = currentScene;
    });
    EXPECT_EQ(currentScene, c.scene);
    EXPECT_EQ(stageSelectCursor, c.cursor);
    EXPECT_EQ(switches, c.switches);
  }
}

class MenuDrawTest : public GameTest {};

TEST_F(MenuDrawTest, TitleDrawsTheBackgroundThePictureAndABluePushEnter) {
  currentScene = SceneTitle;
  LoadSceneImages();
  // Clearing the log after the load leaves only the draw step's own calls, so the whole list can
  // be compared in order: background, picture, then text.
  Kit().ClearCalls();
  DrawTitle();
  EXPECT_THAT(Kit().CallStrings(),
              ElementsAre(Call("DrawImage", {0, 0, double(titleBackImage), 1}),
                          Call("DrawImageStretched", {200, 50, 440, 330, double(titleImage), 1}),
                          Call("DrawText", "PUSH ENTER", {280, 400, Colour(0, 0, 255), 0})));
}

TEST_F(MenuDrawTest, StageSelectDrawsThePicturesAndTheFiveItemsInOneFont) {
  const char* const kTexts[] = {"ステージ1", "ステージ2", "ステージ3", "ステージ4", "戻る"};
  // Only the heights are fixed here. The x position and colour of an item depend on the cursor and
  // come from kStageSelectStates.
  const int kY[] = {350, 400, 350, 400, 450};
  // The first and the last item are tried as the highlighted one.
  for (int cursor : {0, 4}) {
    SCOPED_TRACE("cursor " + std::to_string(cursor));
    Restart();
    PressDown(UpdateStageSelect, cursor);
    currentScene = SceneStageSelect;
    LoadSceneImages();
    // Taken after the scene's pictures are loaded, so the final comparison is about the font
    // alone: the draw step must release what it creates.
    const int liveBefore = Kit().LiveHandleCount();
    Kit().ClearCalls();
    DrawStageSelect();

    const auto calls = Kit().CallStrings();
    ASSERT_FALSE(calls.empty());
    // The font is the handle the draw step releases at its end.
    const auto& release = Kit().Calls().back();
    ASSERT_EQ(release.op, "ReleaseHandle");
    const double font = release.args.at(0);
    std::vector<std::string> expected = {
        Call("CreateFontToHandle", "メイリオ", {30, 2, 2, -1, -1, 0, -1}),
        Call("DrawImage", {0, 0, double(selectBackImage), 1}),
        Call("DrawImageStretched", {200, 50, 440, 330, double(selectTitleImage), 1}),
    };
    // The five texts are expected in item order, all with the same font handle, between the
    // pictures and the font's release.
    for (int i = 0; i < 5; ++i) {
      const ItemLook& look = kStageSelectStates[cursor][i];
      expected.push_back(Call(
          "DrawTextWithFont", kTexts[i],
          {double(look.x), double(kY[i]), Colour(look.red, look.green, look.blue), font, 0, 0}));
    }
    expected.push_back(Call("ReleaseHandle", {font}));
    EXPECT_THAT(calls, ElementsAreArray(expected));
    // The released handle must not be one of the scene's pictures, which are still needed for the
    // next frame.
    EXPECT_NE(font, selectBackImage);
    EXPECT_NE(font, selectTitleImage);
    EXPECT_EQ(Kit().LiveHandleCount(), liveBefore);
  }
}

// The game keeps its texts as CP932 bytes, so they are converted to UTF-8 before the comparison.
// The byte literal at the end is split before the "1" because a hex escape takes in every hex
// digit after it, and \x571 would not fit a char.
TEST_F(MenuDrawTest, TheItemTextsAreTheGamesOwnCp932Bytes) {
  const char* const kTexts[] = {"ステージ1", "ステージ2", "ステージ3", "ステージ4", "戻る"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(kit::Cp932ToUtf8(stageSelectItems[i].text), kTexts[i]);
  }
  // "ス" is 0x83 0x58 in CP932; the digits are one-byte ASCII.
  EXPECT_EQ(std::string(stageSelectItems[0].text),
            "\x83\x58\x83\x65\x81\x5b\x83\x57"
            "1");
}

}  // namespace
}  // namespace cage_test
