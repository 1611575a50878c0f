// The two menus in tests: how they look in each cursor state (where each item stands and its
// colour), and moving the cursor.
#pragma once

#include <vector>

#include "game_fixture.h"
#include "screens/screens.h"

namespace cage_test {

inline std::vector<ItemLook> StageSelectLooks() {
  return Looks(stageSelectItems, kStageSelectItemCount);
}

// The five highlight states of the stage select, by cursor.
inline ItemLook Blue(int x) { return {x, 0, 0, 255}; }
inline ItemLook Pale(int x) { return {x, 10, 100, 255}; }
inline const std::vector<std::vector<ItemLook>> kStageSelectStates = {
    {Blue(130), Pale(150), Pale(350), Pale(350), Pale(280)},
    {Pale(150), Blue(130), Pale(350), Pale(350), Pale(280)},
    {Pale(150), Pale(150), Blue(330), Pale(350), Pale(280)},
    {Pale(150), Pale(150), Pale(350), Blue(330), Pale(280)},
    {Pale(150), Pale(150), Pale(350), Pale(350), Blue(260)},
};

inline ItemLook White(int x) { return {x, 255, 255, 255}; }
inline ItemLook Grey(int x) { return {x, 100, 100, 100}; }
inline const std::vector<std::vector<ItemLook>> kGameOverStates = {
    {White(80), Grey(100), Grey(100)},
    {Grey(100), White(80), Grey(100)},
    {Grey(100), Grey(100), White(80)},
};

inline std::vector<ItemLook> GameOverLooks() { return Looks(gameOverItems, kGameOverItemCount); }

// Down pressed alone `times` frames in a row on the menu that `update` runs.
inline void PressDown(void (*update)(), int times) {
  for (int i = 0; i < times; ++i) {
    PressOnly({kKeyDown});
    update();
  }
}

}  // namespace cage_test
