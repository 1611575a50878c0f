// The cursor of both menus, the stage select and the game-over menu, in one table: Down and Up
// wrap round the items, each state highlights its own item however it is reached, and Enter
// chooses the item highlighted after the frame's moves and puts the cursor back on the first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "menu_looks.h"

namespace cage_test {
namespace {

using ::testing::ElementsAreArray;

struct Menu {
  const char* name;
  void (*update)();
  int* cursor;
  int count;
  std::vector<ItemLook> (*looks)();
  const std::vector<std::vector<ItemLook>>* states;
  // The scene Enter on each item asks for (a retry's run, lost on the empty course, asks for the
  // game-over menu again).
  std::vector<SceneId> chosen;
};

const Menu kMenus[] = {
    {"stage select",
     UpdateStageSelect,
     &stageSelectCursor,
     kStageSelectItemCount,
     StageSelectLooks,
     &kStageSelectStates,
     {SceneStage1, SceneStage2, SceneStage3, SceneStage4, SceneTitle}},
    {"game over",
     UpdateGameOverMenu,
     &gameOverCursor,
     kGameOverItemCount,
     GameOverLooks,
     &kGameOverStates,
     {SceneGameOver, SceneStageSelect, SceneTitle}},
};

class MenuCursorTest : public GameTest {
 protected:
  void Press(const Menu& menu, std::initializer_list<int> codes) {
    PressOnly(codes);
    menu.update();
  }
  // The menu afresh, lastStage set as a retry needs it, the cursor moved down `downs` times.
  void Start(const Menu& menu, int downs) {
    Restart();
    lastStage = 2;
    for (int i = 0; i < downs; ++i) Press(menu, {kKeyDown});
  }
};

TEST_F(MenuCursorTest, EachStateHighlightsItsItemWhicheverWayItIsReached) {
  for (const Menu& menu : kMenus) {
    EXPECT_EQ(*menu.cursor, 0) << menu.name;
    EXPECT_THAT(menu.looks(), ElementsAreArray((*menu.states)[0])) << menu.name;
    for (int cursor = 0; cursor < menu.count; ++cursor) {
      SCOPED_TRACE(std::string(menu.name) + ", cursor " + std::to_string(cursor));
      Start(menu, cursor);
      EXPECT_EQ(*menu.cursor, cursor);
      EXPECT_THAT(menu.looks(), ElementsAreArray((*menu.states)[cursor]));

      Restart();
      for (int i = 0; i < (menu.count - cursor) % menu.count; ++i) Press(menu, {kKeyUp});
      EXPECT_EQ(*menu.cursor, cursor);
      EXPECT_THAT(menu.looks(), ElementsAreArray((*menu.states)[cursor]));
    }
  }
}

TEST_F(MenuCursorTest, KeysOfOneFrameMoveThenChoose) {
  // Items counted from the first (0) or from the last (-1 the last).
  struct Case {
    const char* name;
    int from;  // the item highlighted before the frame
    std::initializer_list<int> keys;
    int highlighted;  // after the frame
    int chosen;       // the item Enter chose, or none
  };
  constexpr int kNone = -100;
  const Case cases[] = {
      {"no key", 1, {}, 1, kNone},
      {"Down on the last wraps to the first", -1, {kKeyDown}, 0, kNone},
      {"Up on the first wraps to the last", 0, {kKeyUp}, -1, kNone},
      {"Down and Up together stay", 1, {kKeyDown, kKeyUp}, 1, kNone},
      {"Enter chooses the item highlighted", 1, {kKeyEnter}, 0, 1},
      {"Down+Enter chooses the next item", 0, {kKeyDown, kKeyEnter}, 0, 1},
      {"Down+Enter on the last chooses the first", -1, {kKeyDown, kKeyEnter}, 0, 0},
      {"Up+Enter on the first chooses the last", 0, {kKeyUp, kKeyEnter}, 0, -1},
      {"Down+Up+Enter chooses the item highlighted", 1, {kKeyDown, kKeyUp, kKeyEnter}, 0, 1},
  };
  for (const Menu& menu : kMenus) {
    auto item = [&menu](int i) { return i < 0 ? menu.count + i : i; };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(menu.name) + ": " + c.name);
      Start(menu, item(c.from));
      Press(menu, c.keys);
      EXPECT_EQ(*menu.cursor, item(c.highlighted));
      EXPECT_THAT(menu.looks(), ElementsAreArray((*menu.states)[item(c.highlighted)]));
      EXPECT_EQ(nextScene, c.chosen == kNone ? SceneNone : menu.chosen[item(c.chosen)]);
    }
  }
}

}  // namespace
}  // namespace cage_test
