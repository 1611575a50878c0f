// `--from-column N`: a stage tested from one of its columns, as the editor's Play from there.
#pragma once

#include <optional>
#include <string>

namespace sim {

// The column of "--from-column N": 0-299, or nullopt with `error` set to one line.
std::optional<int> ParseColumn(const std::string& text, std::string& error);

// Solves the course loaded now and makes the given stage start at the moment its route first
// reaches `column` (RunStage then starts there, and PlayRun numbers frames from there on). Returns
// that moment's run frame; when the route never reaches the column, nullopt with `error` naming
// the furthest column it reaches.
std::optional<int> StartGivenStageAtColumn(int column, std::string& error);

}  // namespace sim
