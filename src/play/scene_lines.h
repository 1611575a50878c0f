// The lines a scripted play of the whole game prints, the same on every backend:
// "N,SCENE" at every scene switch and "exit,CODE" at the end.
#pragma once

#include <cstdio>

namespace play {

// Prints "N,SCENE" when a scene switch is pending, N the frame being prepared, and returns the
// scene's name (else nullptr). Call it from kit::ScriptedInput::OnReadKeyboard: the game's frame
// loop reads the keyboard just before UpdateScene carries out a pending switch (a switch to the
// scene already current included).
const char* PrintSceneSwitch(int frame, std::FILE* out);

void PrintExit(int code, std::FILE* out);

}  // namespace play
