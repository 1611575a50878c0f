// The runner and its cage, animated in a 20-frame cycle, and its roll at the end of the course.
#include "run/run.h"

int runnerAnimFrame = 0;

namespace {
constexpr double kCageTurned = 141.37166943;  // 22.5 turns: the cage shows upside down
constexpr double kClosingSlowdown = 0.03;
constexpr int kAnimCycle = 20;
}  // namespace

void DrawRunner(int flag) {
  bool rolling = flag == 1 && runner.closingSpeed >= 0;
  if (rolling) runner.x = static_cast<int>(runner.x + runner.closingSpeed);

  bool firstHalf = runnerAnimFrame < kAnimCycle / 2;
  DrawImageRotated(runner.x, runner.y, kCageScale, firstHalf ? 0.0 : kCageTurned, cageImage, 1, 0);
  DrawImageRotated(runner.x, runner.y + kRunnerDrop, kRunnerScale, 0.0,
                   firstHalf ? runnerImage1 : runnerImage2, 1, 0);
  runnerAnimFrame = (runnerAnimFrame + 1) % kAnimCycle;

  if (rolling) runner.closingSpeed -= kClosingSlowdown;
}
