// The game shell: the program entry, the outer frame loop, the key counters and the scene
// changes (the scene state itself is scene/scene_state.h).
#pragma once

#include "scene/scene_state.h"

// The game: starts the kit, runs the outer frame loop until the window closes, returns 0.
int GameMain();
// Carries out a pending scene change, then runs the current scene's update.
void UpdateScene();
void LoadSceneImages();
void ReleaseSceneImages();
