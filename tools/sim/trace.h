// `cagerunner-sim trace`: a CSV row per run frame of one RunStage.
#pragma once

#include <ostream>

#include "sim/input_script.h"

namespace sim {

// Plays the course already loaded and writes the trace; returns the run frames presented.
int WriteTrace(const InputScript& input, std::ostream& out);

}  // namespace sim
