// The game-over menu and the stage-clear screen on the scripted kit: the cursor, the retry and
// its music, the keys around a run's end, the ways out, and exactly what the two screens draw.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "course/course.h"
#include "game_fixture.h"
#include "menu_looks.h"

namespace cage_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr const char* kGameOverMusic = "音楽/gameover.mid";
constexpr const char* kGameOverPicture = "images/test_gameover.JPG";

// What one DrawGameOverMenu draws with the cursor at `cursor`.
std::vector<std::string> GameOverMenuDrawing(double picture, double headingFont, double itemFont,
                                             int cursor) {
  const char* const kTexts[] = {"リトライ", "ステージ選択に戻る", "タイトルに戻る"};
  const int kY[] = {150, 200, 250};
  std::vector<std::string> calls = {
      Call("CreateFontToHandle", "メイリオ", {50, 5, 2, -1, -1, 0, -1}),
      Call("CreateFontToHandle", "メイリオ", {30, 2, 2, -1, -1, 0, -1}),
      Call("DrawImageStretched", {0, 0, 639, 479, picture, 0}),
      Call("DrawTextWithFont", "GAME OVER", {100, 50, Colour(255, 255, 255), headingFont, 0, 0}),
  };
  for (int i = 0; i < 3; ++i) {
    const ItemLook& look = kGameOverStates[cursor][i];
    calls.push_back(Call(
        "DrawTextWithFont", kTexts[i],
        {double(look.x), double(kY[i]), Colour(look.red, look.green, look.blue), itemFont, 0, 0}));
  }
  calls.push_back(Call("ReleaseHandle", {headingFont}));
  calls.push_back(Call("ReleaseHandle", {itemFont}));
  return calls;
}

// The two fonts a draw step made: the handles it released at its end, in order.
std::pair<double, double> ReleasedFonts(const std::vector<kit::RecordedCall>& calls) {
  std::vector<double> released;
  for (const auto& call : calls) {
    if (call.op == "ReleaseHandle") released.push_back(call.args.at(0));
  }
  EXPECT_GE(released.size(), 2u);
  if (released.size() < 2) return {-1, -1};
  return {released[released.size() - 2], released.back()};
}

// How many runs have started: each loads the cage picture.
int RunsStarted(const kit::ScriptedBackend& kit) {
  const auto& calls = kit.Calls();
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const auto& call) {
    return call.op == "LoadImage" && call.text == "画像/cage.png";
  }));
}

// The frame in which the `n`th call (from 1) of `op` with `text` was made, or 0.
int FrameOfCall(const kit::ScriptedBackend& kit, const std::string& op, const std::string& text,
                int n = 1) {
  for (const auto& call : kit.Calls()) {
    if (call.op == op && call.text == text && --n == 0) return call.frame + 1;
  }
  return 0;
}

// --- the menu's keys, one update at a time -------------------------------------------------------

class GameOverMenuTest : public GameTest {
 protected:
  void Press(std::initializer_list<int> codes) {
    PressOnly(codes);
    UpdateGameOverMenu();
  }
};

TEST_F(GameOverMenuTest, KeysOfOneFrameMoveThenChoose) {
  struct Case {
    const char* name;
    int downsBefore;
    std::initializer_list<int> keys;
    int cursor;    // after the frame
    SceneId next;  // a retry's run, lost on the empty course, asks for the menu again
    bool retried;
  };
  const Case cases[] = {
      {"Enter on リトライ plays again", 0, {kKeyEnter}, 0, SceneGameOver, true},
      {"Enter on ステージ選択に戻る", 1, {kKeyEnter}, 0, SceneStageSelect, false},
      {"Enter on タイトルに戻る", 2, {kKeyEnter}, 0, SceneTitle, false},
      {"Down+Enter chooses the next item", 0, {kKeyDown, kKeyEnter}, 0, SceneStageSelect, false},
      {"Down+Enter on ステージ選択に戻る", 1, {kKeyDown, kKeyEnter}, 0, SceneTitle, false},
      {"Down+Enter on タイトルに戻る retries", 2, {kKeyDown, kKeyEnter}, 0, SceneGameOver, true},
      {"Up+Enter on リトライ", 0, {kKeyUp, kKeyEnter}, 0, SceneTitle, false},
      {"Down+Up+Enter chooses the highlighted item",
       1,
       {kKeyDown, kKeyUp, kKeyEnter},
       0,
       SceneStageSelect,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    lastStage = 2;
    for (int i = 0; i < c.downsBefore; ++i) Press({kKeyDown});
    Press(c.keys);
    EXPECT_EQ(gameOverCursor, c.cursor);
    EXPECT_THAT(GameOverLooks(), ElementsAreArray(kGameOverStates[c.cursor]));
    EXPECT_EQ(nextScene, c.next);
    EXPECT_EQ(RunsStarted(Kit()), c.retried ? 1 : 0);
  }
}

TEST_F(GameOverMenuTest, StageClearLeavesOnlyOnAFreshEnter) {
  for (int counter : {0, 2, 30}) {
    keyHeldFrames[kKeyEnter] = counter;
    UpdateStageClear();
    EXPECT_EQ(nextScene, SceneNone);
  }
  PressOnly({kKeyEnter});
  UpdateStageClear();
  EXPECT_EQ(nextScene, SceneTitle);
}

// --- the menu in play ----------------------------------------------------------------------------

class AfterRunTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    gameOverVisits.clear();
  }
  // Plays stage `stage`, whose file holds `course`, from the title. `step` runs as each frame is
  // presented, after gameOverVisits is brought up to date, and sets the keys for the next frame;
  // the window closes when it returns false.
  int Play(int stage, const CourseBuilder& course, std::function<bool(int frame)> step) {
    WriteStage(stage, course.Bytes());
    ChooseStage(stage);
    int seenPicture = -1;
    return PlayGame(20000, [&](int frame) {
      if (currentScene == SceneGameOver && runPhase == RunPhaseNone &&
          gameOverImage != seenPicture) {
        gameOverVisits.push_back(frame);
        seenPicture = gameOverImage;
      }
      if (!step(frame)) Input().CloseNow();
    });
  }
  // The frame numbers at which the game-over menu was entered, first frame of each visit.
  std::vector<int> gameOverVisits;

  // Frames since the latest visit to the game-over menu began, or -1 before the first.
  int IntoVisit(int frame) const {
    return gameOverVisits.empty() ? -1 : frame - gameOverVisits.back();
  }
  int Visits() const { return static_cast<int>(gameOverVisits.size()); }
};

TEST_F(AfterRunTest, RetryPlaysTheStagesMusicAndLosingAgainStartsTheMenuAfresh) {
  const char* const kMusic[] = {"音楽/てってこハムスター.mid", "音楽/runMusic.mid",
                                "音楽/てってこハムスター.mid", "音楽/runMusic.mid"};
  for (int stage = 1; stage <= 4; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    Restart();
    int firstPicture = -1;
    std::string musicDuringRetry;
    EXPECT_EQ(Play(stage, CourseBuilder(),
                   [&](int frame) {
                     heldKeys.clear();
                     if (Visits() == 1 && IntoVisit(frame) == 0) {
                       firstPicture = gameOverImage;
                       heldKeys.insert(kKeyEnter);
                     }
                     if (runPhase == RunPhaseRunning && Visits() == 1) {
                       musicDuringRetry = Kit().Music();
                     }
                     return !(Visits() == 2 && IntoVisit(frame) == 1);
                   }),
              0);
    ASSERT_EQ(Visits(), 2);
    EXPECT_EQ(lastStage, stage);
    EXPECT_EQ(musicDuringRetry, kMusic[stage - 1]);
    EXPECT_THAT(Kit().CallStrings({"PlayMusicFile", "StopMusicFile"}),
                ElementsAre(Call("PlayMusicFile", kMusic[stage - 1], {1}),  // the stage start
                            Call("StopMusicFile", {}),                      // lost
                            Call("PlayMusicFile", kGameOverMusic, {1}),     // the menu
                            Call("PlayMusicFile", kMusic[stage - 1], {1}),  // the retry
                            Call("StopMusicFile", {}),                      // lost again
                            Call("StopMusicFile", {}),                      // the menu left ...
                            Call("PlayMusicFile", kGameOverMusic, {1}),     // ... and entered
                            Call("StopMusicFile", {})));                    // the window closed
    EXPECT_EQ(
        FrameOfCall(Kit(), "OpenReadFile", "ステージ/Stage" + std::to_string(stage) + ".txt", 2),
        0);

    // After the retried run the menu is drawn once more, "リトライ" highlighted ...
    const int second = gameOverVisits[1];
    std::vector<kit::RecordedCall> drawing;
    for (const auto& call : RecordedCallsOfFrame(second - 1)) {
      if (call.op != "PresentFrame" && call.op != "PumpMessages" && call.op != "StopMusicFile") {
        drawing.push_back(call);  // all but the end of the run and the frame's presentation
      }
    }
    std::vector<std::string> drawn;
    for (const auto& call : drawing) drawn.push_back(call.ToString());
    const auto [heading, item] = ReleasedFonts(drawing);
    EXPECT_THAT(drawn, ElementsAreArray(GameOverMenuDrawing(firstPicture, heading, item, 0)));
    // ... and the next frame releases and reloads the menu's picture and restarts its music.
    auto switching =
        CallsOfFrame(second, {"ReleaseHandle", "StopMusicFile", "LoadImage", "PlayMusicFile"});
    switching.resize(std::min<std::size_t>(switching.size(), 4));  // the fonts follow
    EXPECT_THAT(switching,
                ElementsAre(Call("ReleaseHandle", {double(firstPicture)}),
                            Call("StopMusicFile", {}), Call("LoadImage", kGameOverPicture, {0}),
                            Call("PlayMusicFile", kGameOverMusic, {1})));
  }
}

TEST_F(AfterRunTest, RetryRunsTheCourseReadWhenTheStageWasChosen) {
  // The stage file is rewritten to an easy floor while the menu is up; the retry still plays the
  // empty course and is lost again.
  Play(1, CourseBuilder(), [&](int frame) {
    heldKeys.clear();
    if (Visits() == 1 && IntoVisit(frame) == 0) {
      WriteStage(1, CourseBuilder().Floor(1).Bytes());
      heldKeys.insert(kKeyEnter);
    }
    return Visits() < 2 && frame < 10000;
  });
  EXPECT_EQ(Visits(), 2);
  EXPECT_EQ(RunsStarted(Kit()), 2);
  EXPECT_EQ(FrameOfCall(Kit(), "OpenReadFile", "ステージ/Stage1.txt", 2), 0);
}

TEST_F(AfterRunTest, RetryingAgainAndAgainHoldsOneMenuPictureAndSixRunPictures) {
  std::vector<int> liveAtVisits;
  std::vector<std::vector<ItemLook>> looksAtVisits;
  Play(1, CourseBuilder(), [&](int frame) {
    heldKeys.clear();
    if (IntoVisit(frame) == 0) {
      liveAtVisits.push_back(Kit().LiveHandleCount());
      looksAtVisits.push_back(GameOverLooks());
      heldKeys.insert(kKeyEnter);
    }
    return Visits() < 5;
  });
  EXPECT_THAT(liveAtVisits, ElementsAre(7, 7, 7, 7, 7));
  EXPECT_THAT(looksAtVisits, ::testing::Each(ElementsAreArray(kGameOverStates[0])));
  EXPECT_EQ(RunsStarted(Kit()), 5);
}

TEST_F(AfterRunTest, WinningARetryLeadsToStageClearAndEnterThereToTheTitle) {
  // A wall two cells high: pushed off the screen without a jump, cleared with Space held.
  const CourseBuilder course = CourseBuilder().Floor(1).Cell(20, 1).Cell(20, 2);
  int clearFrame = 0;
  int liveOnClear = -1;
  std::string musicOnClear = "?";
  Play(1, course, [&](int frame) {
    heldKeys.clear();
    if (Visits() == 1 && IntoVisit(frame) == 0) heldKeys = {kKeyEnter, kKeySpace};
    if (runPhase != RunPhaseNone && Visits() == 1) heldKeys = {kKeySpace};
    if (currentScene == SceneStageClear && clearFrame == 0) {
      clearFrame = frame;
      liveOnClear = Kit().LiveHandleCount();
      musicOnClear = Kit().Music();
    }
    if (clearFrame != 0 && frame == clearFrame + 2) heldKeys.insert(kKeyEnter);
    return !(clearFrame != 0 && currentScene == SceneTitle) && frame < 20000;
  });
  ASSERT_NE(clearFrame, 0) << "the retry with Space held did not clear the stage";
  EXPECT_EQ(Visits(), 1);
  EXPECT_THAT(CallsOfFrame(clearFrame, {"DrawTextWithFont", "DrawText", "DrawImageStretched"}),
              ElementsAre(::testing::StartsWith("DrawTextWithFont(\"STAGE CLEAR\""),
                          ::testing::StartsWith("DrawTextWithFont(\"PUSH ENTER\"")));
  EXPECT_EQ(liveOnClear, 6);  // the run's pictures only: the stage clear has none of its own
  EXPECT_EQ(musicOnClear, "");
  EXPECT_EQ(currentScene, SceneTitle);
  EXPECT_EQ(Kit().FramesPresented(), clearFrame + 4);
  EXPECT_THAT(CallsOfFrame(clearFrame + 4, {"LoadImage", "ReleaseHandle"}),
              ElementsAre(Call("LoadImage", "画像/title.jpg", {0}),
                          Call("LoadImage", "画像/back.jpg", {0})));
}

TEST_F(AfterRunTest, TheEnterThatStartedARetryDoesNotActAfterIt) {
  for (bool heldThroughTheRun : {true, false}) {
    SCOPED_TRACE(heldThroughTheRun ? "held through the run" : "released during the run");
    Restart();
    std::vector<int> enterAfterRun;
    Play(1, CourseBuilder(), [&](int frame) {
      if (Visits() == 2) enterAfterRun.push_back(keyHeldFrames[kKeyEnter]);
      if (Visits() == 1 && IntoVisit(frame) == 0) heldKeys = {kKeyEnter};
      if (runPhase != RunPhaseNone && !heldThroughTheRun) heldKeys.clear();
      return Visits() < 2 || IntoVisit(frame) < 5;
    });
    EXPECT_EQ(Visits(), 2);
    EXPECT_EQ(RunsStarted(Kit()), 2);
    ASSERT_FALSE(enterAfterRun.empty());
    EXPECT_EQ(enterAfterRun[0], heldThroughTheRun ? 2 : 0);
    EXPECT_EQ(currentScene, SceneGameOver);
    EXPECT_EQ(nextScene, SceneNone);
  }
}

TEST_F(AfterRunTest, AnEnterDownAsALostRunEndsActsInTheMenusFirstFrame) {
  struct Case {
    const char* name;
    bool downBeforeTheRun;  // held since it chose the stage
    bool retriedAtOnce;
  };
  for (const Case& c : {Case{"pressed during the run", false, true},
                        Case{"held since the stage was chosen", true, false}}) {
    SCOPED_TRACE(c.name);
    Restart();
    if (c.downBeforeTheRun) Input().HoldKey(kKeyEnter, 4, 100000);
    Play(1, CourseBuilder(), [&](int) {
      heldKeys.clear();
      if (RunsStarted(Kit()) == 1) heldKeys.insert(kKeyEnter);
      return RunsStarted(Kit()) < 2 && Kit().FramesPresented() < 100;
    });
    const int menuEntered = FrameOfCall(Kit(), "LoadImage", kGameOverPicture);
    ASSERT_NE(menuEntered, 0);
    EXPECT_EQ(FrameOfCall(Kit(), "LoadImage", "画像/cage.png", 2),
              c.retriedAtOnce ? menuEntered : 0);
  }
}

TEST_F(AfterRunTest, AnEnterDownAsAClearedRunEndsActsInTheStageClearsFirstFrame) {
  int clearFrame = 0;
  SceneId requested = SceneNone;
  Play(1, CourseBuilder().Floor(1), [&](int frame) {
    // Down from the closing phase on, through the end of the run.
    if (runPhase == RunPhaseClosing) heldKeys.insert(kKeyEnter);
    if (currentScene == SceneStageClear && clearFrame == 0) {
      clearFrame = frame;
      requested = nextScene;
    }
    return clearFrame == 0 && frame < 5000;
  });
  ASSERT_NE(clearFrame, 0);
  EXPECT_EQ(requested, SceneTitle);
}

TEST_F(AfterRunTest, TheOtherItemsLeadToTheirScenesAndStopTheMenusMusic) {
  struct Case {
    const char* name;
    int key;  // that moves the cursor to the item
    SceneId scene;
  };
  for (const Case& c : {Case{"ステージ選択に戻る", kKeyDown, SceneStageSelect},
                        Case{"タイトルに戻る", kKeyUp, SceneTitle}}) {
    SCOPED_TRACE(c.name);
    Restart();
    int picture = -1;
    std::string musicAfter = "?";
    Play(1, CourseBuilder(), [&](int frame) {
      heldKeys.clear();
      const int into = IntoVisit(frame);
      if (into == 0) {
        picture = gameOverImage;
        heldKeys.insert(c.key);
      }
      if (into == 2) heldKeys.insert(kKeyEnter);
      if (into == 4) musicAfter = Kit().Music();
      return into < 4;
    });
    EXPECT_EQ(currentScene, c.scene);
    EXPECT_EQ(musicAfter, "");
    auto left =
        CallsOfFrame(gameOverVisits[0] + 4, {"ReleaseHandle", "StopMusicFile", "LoadImage"});
    left.resize(std::min<std::size_t>(left.size(), 4));  // the stage select's font follows
    EXPECT_THAT(left,
                ElementsAre(Call("ReleaseHandle", {double(picture)}), Call("StopMusicFile", {}),
                            Call("LoadImage", "画像/title.jpg", {0}),
                            Call("LoadImage", "画像/back.jpg", {0})));
  }
}

TEST_F(AfterRunTest, AHeldKeyMovesTheCursorOnce) {
  Play(1, CourseBuilder(), [&](int frame) {
    const int into = IntoVisit(frame);
    heldKeys.clear();
    if (into >= 0 && into < 6) heldKeys.insert(kKeyDown);
    return into < 8;
  });
  EXPECT_EQ(gameOverCursor, 1);
  EXPECT_THAT(GameOverLooks(), ElementsAreArray(kGameOverStates[1]));
}

TEST_F(AfterRunTest, ClosingTheWindowOnTheMenuReleasesItsPictureAndStopsItsMusicFirst) {
  int picture = -1;
  EXPECT_EQ(Play(1, CourseBuilder(),
                 [&](int frame) {
                   picture = gameOverImage;
                   return IntoVisit(frame) < 1;
                 }),
            0);
  const auto calls = Kit().CallStrings();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(calls.end() - 3, calls.end()),
              ElementsAre(Call("ReleaseHandle", {double(picture)}), Call("StopMusicFile", {}),
                          Call("KitEnd", {})));
}

// --- what the two screens draw -------------------------------------------------------------------

class AfterRunDrawTest : public GameTest {};

TEST_F(AfterRunDrawTest, GameOverMenuDrawsThePictureTheHeadingAndTheItems) {
  for (int cursor : {0, 1, 2}) {
    SCOPED_TRACE("cursor " + std::to_string(cursor));
    Restart();
    PressDown(UpdateGameOverMenu, cursor);
    currentScene = SceneGameOver;
    LoadSceneImages();
    const int liveBefore = Kit().LiveHandleCount();
    Kit().ClearCalls();
    DrawGameOverMenu();

    const auto [heading, item] = ReleasedFonts(Kit().Calls());
    EXPECT_THAT(Kit().CallStrings(),
                ElementsAreArray(GameOverMenuDrawing(gameOverImage, heading, item, cursor)));
    EXPECT_NE(heading, item);
    EXPECT_EQ(Kit().LiveHandleCount(), liveBefore);
  }
}

TEST_F(AfterRunDrawTest, StageClearDrawsItsTwoTextsInTheirFonts) {
  DrawStageClear();
  const auto [heading, prompt] = ReleasedFonts(Kit().Calls());
  EXPECT_THAT(
      Kit().CallStrings(),
      ElementsAre(
          Call("CreateFontToHandle", "Jokerman", {50, 5, 2, -1, -1, 0, -1}),
          Call("CreateFontToHandle", "メイリオ", {30, 2, 2, -1, -1, 0, -1}),
          Call("DrawTextWithFont", "STAGE CLEAR", {130, 150, Colour(255, 255, 255), heading, 0, 0}),
          Call("DrawTextWithFont", "PUSH ENTER", {220, 250, Colour(100, 100, 100), prompt, 0, 0}),
          Call("ReleaseHandle", {heading}), Call("ReleaseHandle", {prompt})));
  EXPECT_NE(heading, prompt);
  EXPECT_EQ(Kit().LiveHandleCount(), 0);
}

}  // namespace
}  // namespace cage_test
