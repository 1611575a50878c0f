/*
 * Writes the comma-separated lines for scene switches and the exit, flushing only after the exit
 * line.
 */
#include "play/scene_lines.h"

#include "scene/scene_state.h"

namespace play {

const char* PrintSceneSwitch(int frame, std::FILE* out) {
  if (nextScene == SceneNone) return nullptr;
  const char* name = SceneName(nextScene);
  std::fprintf(out, "%d,%s\n", frame, name);
  return name;
}

void PrintExit(int code, std::FILE* out) {
  std::fprintf(out, "exit,%d\n", code);
  std::fflush(out);
}

}  // namespace play
