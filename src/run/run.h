// The run: one attempt at a stage, with the runner's motion, the collision and the sprites.
#pragma once

#include "course/course.h"
#include "kit/kit.h"

struct Runner {
  int x;                // left edge of the collision box
  int y;                // top edge of the collision box
  int speedY;           // pixels per frame, positive downward
  double closingSpeed;  // how far the runner rolls on per frame once the course has ended
  int height;
  int width;
  int centerX;  // x + width / 2, set by CollideRunner
  int footY;    // y + height - 10, set by CollideRunner
};

// How the runner is drawn: its cage and the hamster centred on the box's top left corner, each
// scaled, the hamster this many pixels lower.
constexpr double kCageScale = 0.03;
constexpr double kRunnerScale = 0.015;
constexpr int kRunnerDrop = 10;

// The pictures a run loads, in this order: background, cage, covered block, surface block (a
// block with no block above it), the runner's two frames.
extern const char* const kRunPictureFiles[6];

// Where every attempt starts: standing on the floor at the left, not yet rolling.
constexpr Runner kRunnerStart = {150, 435, 0, 5.0, 30, 30, 165, 455};

extern Runner runner;
// The background: two copies of one picture this far apart, moved this far left each run frame
// and, once one has left the screen, put back after the other.
constexpr int kBackgroundStep = 5;
constexpr int kBackgroundWidth = 1499;
extern int backX1;
extern int backX2;
extern int backImage;
extern int cageImage;
extern int runnerImage1;
extern int runnerImage2;
extern int runnerAnimFrame;

// Where RunStage is; tools read it to tell the phases of a run apart.
enum RunPhase : int { RunPhaseNone, RunPhaseRunning, RunPhaseClosing };
extern RunPhase runPhase;
// The last CollideRunner result of this run: 0 landed, 1 not. A jump needs 0.
extern int runnerLanding;

// Plays one attempt; on return nextScene is SceneGameOver or SceneStageClear, or unchanged when
// the window is closing.
void RunStage();
// Clears the screen and draws the two copies of the background.
void DrawBackground();
// Flag 1 in the closing phase: the runner rolls on by closingSpeed, which then slows.
void DrawRunner(int flag);
// Resolves the runner against the blocks; 0 when it landed on one, else 1.
int CollideRunner();
// The course columns one CollideRunner call may read, firstColumn being F: from F minus the first
// (the step rule looks below-left of the first scanned column) to F plus the second (the step
// column just past the scan).
constexpr int kCollisionColumnsBefore = 1;
constexpr int kCollisionColumnsAfter = kScrolledColumns + 1;

// The start of every attempt: the runner's start values, the course laid out, firstColumn 0.
void ResetRun();

// A moment of a run: how many run frames have been played, and the runner after the last of
// them. The course and the background stand where those frames left them, so this is all a run
// needs to go on exactly as the whole run would have from there.
struct RunMoment {
  int frame;  // 0: the start of the course (the runner fields are then not used)
  int x;
  int y;
  int speedY;
  int landing;  // runnerLanding after that frame
};
// Where attempts at the given stage start: the moment a stage tested from one of its columns
// starts at. Frame 0, the default, is the start of the course. It must be a moment of the run
// phase (before the course has ended).
extern RunMoment givenStageMoment;
// ResetRun, then the course and the background moved on by `moment.frame` run frames (without
// drawing) and the runner placed as it was after them.
void ResetRunAt(const RunMoment& moment);
// The runner has fallen below the screen or been pushed off its left edge.
bool RunnerLost();
// One move of the runner after the course has scrolled: the jump (when `jumpKeyDown` and the
// runner landed last frame) or gravity, the vertical move, and the collision. Returns and keeps
// the landing result.
int StepRunner(bool jumpKeyDown);
