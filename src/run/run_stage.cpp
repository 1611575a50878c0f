// The run loop: the run phase, in which the course scrolls and Space jumps, and the closing phase,
// in which the runner rolls on over the last view of the course and slows to a stop.
#include "course/course.h"
#include "run/run.h"
#include "scene/scene_state.h"

Runner runner = kRunnerStart;
int backX1 = 0;
int backX2 = 1499;
int backImage = -1;
int cageImage = -1;
int runnerImage1 = -1;
int runnerImage2 = -1;
RunPhase runPhase = RunPhaseNone;
int runnerLanding = 0;
RunMoment givenStageMoment = {0, 0, 0, 0, 0};

const char* const kRunPictureFiles[6] = {"画像/back.jpg",  "画像/cage.png",
                                         "画像/block.jpg", "画像/blockAnother.png",
                                         "画像/hamu1.png", "画像/hamu2.png"};

namespace {

constexpr int kJumpSpeed = -19;
constexpr int kGravity = 1;
constexpr int kLostBelowY = 580;
constexpr int kLostLeftX = -10;

int* const kRunImages[] = {&backImage,         &cageImage,    &blockImage,
                           &blockAnotherImage, &runnerImage1, &runnerImage2};

// The previous run's pictures are released first, so retries never pile up handles.
void LoadRunImages() {
  for (int* image : kRunImages) ReleaseHandle(*image);
  for (int i = 0; i < 6; ++i) *kRunImages[i] = LoadImage(kRunPictureFiles[i], 0);
}

void ScrollBackground() {
  backX1 -= kBackgroundStep;
  backX2 -= kBackgroundStep;
  if (backX1 < -kBackgroundWidth) backX1 = backX2 + kBackgroundWidth;
  if (backX2 < -kBackgroundWidth) backX2 = backX1 + kBackgroundWidth;
}

void EndRun(SceneId scene) {
  StopMusicFile();
  nextScene = scene;
  runPhase = RunPhaseNone;
}

}  // namespace

void DrawBackground() {
  ClearScreen();
  DrawImage(backX1, 0, backImage, 1);
  DrawImage(backX2, 0, backImage, 1);
}

void ResetRun() {
  runner = kRunnerStart;
  LayoutCourse();
  firstColumn = 0;
  runnerLanding = 0;  // the runner counts as landed before its first frame
}

void ResetRunAt(const RunMoment& moment) {
  ResetRun();
  if (moment.frame <= 0) return;
  // The background as a first run would have it then (it otherwise runs on from the last run).
  backX1 = 0;
  backX2 = kBackgroundWidth;
  for (int frame = 0; frame < moment.frame; ++frame) {
    ScrollBackground();
    MoveCourse();
  }
  runner.x = moment.x;
  runner.y = moment.y;
  runner.speedY = moment.speedY;
  runnerLanding = moment.landing;
}

bool RunnerLost() { return runner.y >= kLostBelowY || runner.x <= kLostLeftX; }

int StepRunner(bool jumpKeyDown) {
  if (jumpKeyDown && runnerLanding == 0) {
    runner.speedY = kJumpSpeed;
  } else {
    runner.speedY += kGravity;
  }
  runner.y += runner.speedY;
  runnerLanding = CollideRunner();
  return runnerLanding;
}

void RunStage() {
  LoadRunImages();
  ResetRunAt(playingGivenStage ? givenStageMoment : RunMoment{});
  runPhase = RunPhaseRunning;
  if (PumpMessages() != 0) return;

  int courseEnd = 0;
  while (courseEnd != -1) {
    if (RunnerLost()) {
      EndRun(SceneGameOver);
      return;
    }
    DrawBackground();
    ScrollBackground();
    DrawRunner(0);  // before the course: the blocks cover the runner
    courseEnd = ScrollCourse(0);
    StepRunner(IsKeyDown(kKeySpace) == 1);
    PresentFrame();
    if (PumpMessages() != 0) return;
  }

  // Once the course has ended the attempt can no longer be lost.
  runPhase = RunPhaseClosing;
  if (PumpMessages() != 0) return;
  while (runner.closingSpeed > 0) {
    DrawBackground();
    ScrollCourse(1);
    DrawRunner(1);  // after the course: the runner covers the blocks
    StepRunner(false);
    PresentFrame();
    if (PumpMessages() != 0) return;
  }
  EndRun(SceneStageClear);
}
