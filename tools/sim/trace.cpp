/*
 * Writes one run as CSV: PlayRun calls back after each presented frame, and the callback reads the
 * runner and course globals as they stand at that moment. A closing line gives the outcome and
 * last frame.
 */
#include "sim/trace.h"

#include <cstdio>

#include "course/course.h"
#include "run/run.h"
#include "sim/run_driver.h"

namespace sim {

int WriteTrace(const InputScript& input, std::ostream& out) {
  out << "frame,phase,x,y,speedY,firstColumn,landed,closingSpeed\n";
  RunResult result = PlayRun(input, [&out](int frame) {
    char row[160];
    std::snprintf(row, sizeof row, "%d,%s,%d,%d,%d,%d,%d,%.2f\n", frame,
                  runPhase == RunPhaseClosing ? "closing" : "run", runner.x, runner.y,
                  runner.speedY, firstColumn, runnerLanding, runner.closingSpeed);
    out << row;
  });
  out << "end," << (result.outcome == RunOutcome::Clear ? "clear" : "gameover") << ","
      << result.framesPresented << "\n";
  return result.framesPresented;
}

}  // namespace sim
