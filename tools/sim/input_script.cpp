#include "sim/input_script.h"

#include <cstdio>
#include <sstream>

namespace sim {
namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool ParseNumber(const std::string& s, int& out) {
  if (s.empty() || s.size() > 9) return false;
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

}  // namespace

std::optional<InputScript> ParseInputScript(std::istream& in, std::string& error) {
  InputScript script;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    line = Trim(line);
    if (line.empty()) continue;
    int from = 0, to = 0;
    auto dash = line.find('-');
    bool ok = dash == std::string::npos ? ParseNumber(line, from) && ParseNumber(line, to)
                                        : ParseNumber(Trim(line.substr(0, dash)), from) &&
                                              ParseNumber(Trim(line.substr(dash + 1)), to);
    if (!ok || from < 1 || to < from || to - from > 1000000) {
      error = "line " + std::to_string(lineNumber) + ": expected N or A-B, got \"" + line + "\"";
      return std::nullopt;
    }
    for (int f = from; f <= to; ++f) script.spaceFrames.insert(f);
  }
  return script;
}

std::string FormatInputScript(const std::set<int>& frames) {
  std::ostringstream out;
  for (auto it = frames.begin(); it != frames.end();) {
    int from = *it, to = *it;
    for (++it; it != frames.end() && *it == to + 1; ++it) to = *it;
    if (from == to) {
      out << from << "\n";
    } else {
      out << from << "-" << to << "\n";
    }
  }
  return out.str();
}

}  // namespace sim
