// One line on stderr per distinct problem, so a missing font or tune asked for in every frame
// does not flood the terminal.
#pragma once

#include <cstdio>
#include <set>
#include <string>

namespace kit::sdl {

class WarnOnce {
 public:
  // Writes "kit: <message>" the first time this message is seen; later calls do nothing.
  void operator()(const std::string& message) {
    if (!seen_.insert(message).second) return;
    std::fprintf(stderr, "kit: %s\n", message.c_str());
  }

 private:
  std::set<std::string> seen_;
};

}  // namespace kit::sdl
